// Run start: encoders chosen at set-up are configured from their sources and opened, the
// filter chains are prepared, decoders opened and the header written.

#include "engine/binding/FFException.h"
#include "engine/binding/FFUtils.h"
#include "engine/encoder/FFmpeg.h"

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

namespace tarvo {

namespace {

// The chain a video stream's frames go through: turned upright first, then the user's filters.
std::string videoChain(const StreamSettings &settings) {
  // With upright steps "A" and user filters "B" the chain is "A,B"; when either is empty the other
  // stands alone.
  if (settings.upright.empty())
    return settings.filters;
  return settings.filters.empty() ? settings.upright : settings.upright + "," + settings.filters;
}

// A codec that lists no pixel formats is taken to accept any. Otherwise the list is read up to its
// AV_PIX_FMT_NONE end.
bool supportsPixelFormat(const AVCodec *codec, AVPixelFormat format) {
  if (!codec->pix_fmts)
    return true;
  for (const AVPixelFormat *p = codec->pix_fmts; *p != AV_PIX_FMT_NONE; ++p)
    if (*p == format)
      return true;
  return false;
}

// True only for non-RGB, non-palette formats whose chroma is halved on both axes and whose first
// component is 8 bits. yuv422p fails the vertical test, a 10-bit 4:2:0 fails the depth test, and
// an unknown format (null descriptor) gives false.
bool isPlain420(AVPixelFormat format) {
  const AVPixFmtDescriptor *desc = ff::av_pix_fmt_desc_get(format);
  return desc && !(desc->flags & (AV_PIX_FMT_FLAG_RGB | AV_PIX_FMT_FLAG_PAL)) &&
         desc->log2_chroma_w == 1 && desc->log2_chroma_h == 1 && desc->comp[0].depth == 8;
}

// The encoder's pixel format for a source: the source's own when it is 8-bit 4:2:0 or the
// encoder has no 4:2:0; else 8-bit 4:2:0 so that players on devices can show it.
AVPixelFormat choosePixelFormat(const AVCodec *codec, AVPixelFormat source) {
  if (source != AV_PIX_FMT_NONE && isPlain420(source) && supportsPixelFormat(codec, source))
    return source;
  if (supportsPixelFormat(codec, AV_PIX_FMT_YUV420P))
    return AV_PIX_FMT_YUV420P;
  // Reached when the encoder lists formats without yuv420p. A null list has already returned
  // yuv420p above, so the last step always has a list to search.
  if (source != AV_PIX_FMT_NONE && supportsPixelFormat(codec, source))
    return source;
  return ff::avcodec_find_best_pix_fmt_of_list(codec->pix_fmts, source, 0, nullptr);
}

// Rounds a frame size down to what the encoder takes: even sizes for subsampled chroma, and
// multiples of 4 for the RealVideo encoder.
void fitFrameSize(const AVCodec *codec, AVPixelFormat format, int &width, int &height) {
  // Alignment comes from the chroma shift: a shift of 1 gives 2 and a shift of 0 gives 1. If the
  // format has no descriptor, nothing is aligned.
  int alignW = 1, alignH = 1;
  if (const AVPixFmtDescriptor *desc = ff::av_pix_fmt_desc_get(format)) {
    alignW = 1 << desc->log2_chroma_w;
    alignH = 1 << desc->log2_chroma_h;
  }
  if (codec->id == AV_CODEC_ID_RV20 || codec->id == AV_CODEC_ID_RV10)
    alignW = alignH = 4;
  // Integer division rounds down, and std::max keeps at least one unit. For example, 641x361 in
  // yuv420p becomes 640x360; with RV20, 642x363 becomes 640x360; a width of 1 becomes 2, not 0.
  width = std::max(alignW, width / alignW * alignW);
  height = std::max(alignH, height / alignH * alignH);
}

// Picks the listed rate nearest to the wanted one from a zero-terminated list. On a tie the
// earlier entry is kept. For example, wanting 22050 from {44100, 48000, 32000} gives 32000, since
// 9950 is the smallest gap.
int chooseSampleRate(const AVCodec *codec, int wanted) {
  if (!codec->supported_samplerates)
    return wanted;
  int best = codec->supported_samplerates[0];
  for (const int *r = codec->supported_samplerates; *r; ++r)
    if (std::abs(*r - wanted) < std::abs(best - wanted))
      best = *r;
  return best;
}

// Keeps the source format if the encoder lists it, else takes the encoder's first listed format.
// With no list, the source format passes through.
AVSampleFormat chooseSampleFormat(const AVCodec *codec, AVSampleFormat source) {
  if (!codec->sample_fmts)
    return source;
  for (const AVSampleFormat *f = codec->sample_fmts; *f != AV_SAMPLE_FMT_NONE; ++f)
    if (*f == source)
      return source;
  return codec->sample_fmts[0];
}

// Takes the first listed layout with the requested channel count. Failing that, it uses the
// default layout for the count. But above two channels, a codec that lists layouts gets its first
// one instead, so 6 channels for a codec listing only stereo end up stereo.
void chooseLayout(const AVCodec *codec, int channels, AVChannelLayout &layout) {
  if (codec->ch_layouts)
    for (const AVChannelLayout *l = codec->ch_layouts; l->nb_channels; ++l)
      if (l->nb_channels == channels) {
        ff::av_channel_layout_copy(&layout, l);
        return;
      }
  ff::av_channel_layout_default(&layout, channels);
  if (codec->ch_layouts && codec->ch_layouts[0].nb_channels && channels > 2)
    ff::av_channel_layout_copy(&layout, &codec->ch_layouts[0]);
}

} // namespace

// Only copied streams are checked. When a hook, -vhook, a preview or a volume change needs decoded
// frames, it stores the message and throws FFmpegException. A volume of 256 is unity; setupFilter
// divides by 256.
void TCustomFFmpeg::refuseCopyWithHooks(const OutputStream &out) {
  if (!out.copy)
    return;
  auto refuse = [this](const char *text) {
    LastErrorMessage = text;
    throw FFmpegException(text);
  };
  if (out.type == AVMEDIA_TYPE_VIDEO) {
    if (Hooks.videoInput || Hooks.videoOutput)
      refuse("-vcodec copy and VideoHook are incompatible (frames are not decoded)");
    if (Hooks.frameInput || Hooks.frameOutput)
      refuse("-vcodec copy and FrameHook are incompatible (frames are not decoded)");
    if (!hookModules_.empty())
      refuse("-vcodec copy and -vhook are incompatible (frames are not decoded)");
    if (Preview)
      refuse("-vcodec copy and PostHooks are incompatible (frames are not decoded)");
  } else if (out.type == AVMEDIA_TYPE_AUDIO) {
    if (Settings().AudioVolume != 256)
      refuse("-acodec copy and -vol are incompatible (frames are not decoded)");
    if (Hooks.audio)
      refuse("-acodec copy and AudioHook are incompatible (frames are not decoded)");
  }
}

// Sizes the encoder to what the filter chain will output, found by probing the chain against the
// source. Then -s, the pixel format choice, rounding, frame rate and aspect are applied in that
// order. Errors return a negative AVERROR with LastErrorMessage set.
int TCustomFFmpeg::configureVideoEncoder(OutputStream &out, AVCodecContext *enc,
                                         const AVStream *source) {
  const AVCodec *codec = out.encoder.codec();
  const AVCodecParameters *par = source->codecpar;
  int width = 0, height = 0;
  AVRational sar{0, 1};
  std::string error;
  if (const int ret =
          FilterChain::probeChainSize(videoChain(out.settings), source, width, height, sar, error);
      ret < 0) {
    LastErrorMessage = error;
    return ret;
  }
  // -s replaces the probed size, while the probed SAR is kept for the aspect steps below.
  if (!out.settings.frameSize.empty() &&
      ff::av_parse_video_size(&width, &height, out.settings.frameSize.c_str()) < 0) {
    LastErrorMessage = "Invalid frame size: " + out.settings.frameSize + ".";
    return AVERROR(EINVAL);
  }
  AVPixelFormat format = choosePixelFormat(codec, static_cast<AVPixelFormat>(par->format));
  // An explicit -pix_fmt replaces the chosen format before rounding, so the alignment follows the
  // format actually used.
  if (!out.settings.pixelFormat.empty())
    format = ff::av_get_pix_fmt(out.settings.pixelFormat.c_str());
  const int sourceWidth = width, sourceHeight = height;
  fitFrameSize(codec, format, width, height);
  if (width != sourceWidth || height != sourceHeight)
    Log(llInfo, Format("%s: frame size %dx%d rounded to %dx%d for %s", out.logName.c_str(),
                       sourceWidth, sourceHeight, width, height, codec->name));
  // The guessed rate is replaced by -r when given. A rate with a non-positive part falls back to
  // 25/1.
  AVRational rate =
      ff::av_guess_frame_rate(inputs_[0]->context(), const_cast<AVStream *>(source), nullptr);
  if (!out.settings.frameRate.empty() &&
      ff::av_parse_video_rate(&rate, out.settings.frameRate.c_str()) < 0) {
    LastErrorMessage = "Invalid framerate value: " + out.settings.frameRate;
    return AVERROR(EINVAL);
  }
  if (rate.num <= 0 || rate.den <= 0)
    rate = {25, 1};
  // A codec with a fixed rate list gets the nearest listed rate.
  if (codec->supported_framerates)
    rate =
        codec->supported_framerates[ff::av_find_nearest_q_idx(rate, codec->supported_framerates)];
  // MPEG-4 time bases need a denominator of at most 65535, so larger ones are approximated within
  // that bound.
  if (codec->id == AV_CODEC_ID_MPEG4 && rate.den > 65535)
    rate = ff::av_d2q(av_q2d(rate), 65535);
  // -aspect sets a display ratio, which is turned into a sample ratio for the rounded size. For
  // example, 16:9 at 720x576 gives 16/9*576/720 = 64/45. Without -aspect, a probed SAR is only
  // adjusted when rounding changed the size.
  if (!out.settings.aspect.empty()) {
    AVRational dar{0, 1};
    if (ff::av_parse_ratio(&dar, out.settings.aspect.c_str(), 255, 0, nullptr) < 0 ||
        dar.num <= 0) {
      LastErrorMessage = "Invalid aspect ratio: " + out.settings.aspect;
      return AVERROR(EINVAL);
    }
    sar = ff::av_d2q(av_q2d(dar) * height / width, 255);
  } else if (sar.num > 0 && (width != sourceWidth || height != sourceHeight)) {
    // keep the display shape when the size was rounded
    sar = ff::av_d2q(av_q2d(sar) * sourceWidth * height / (double(width) * sourceHeight), 255);
  }
  enc->width = width;
  enc->height = height;
  enc->pix_fmt = format;
  // A non-positive SAR is stored as 0/1, meaning unknown.
  enc->sample_aspect_ratio = sar.num > 0 ? sar : AVRational{0, 1};
  enc->framerate = rate;
  // The time base is the inverse of the rate, so 30000/1001 gives 1001/30000. The sync set-up
  // below depends on it and must follow it.
  enc->time_base = AVRational{rate.den, rate.num};
  out.sync.setup(chooseVideoSync(out), enc->time_base);
  // The RealVideo buffer limits are applied after the rate and size are final.
  if (codec->id == AV_CODEC_ID_RV20 || codec->id == AV_CODEC_ID_RV10)
    bindRealVideoRate(enc);
  return 0;
}

// -vsync, else what the output format calls for: AVI takes the source's timing, a format that
// stores no timestamps passes them through, a source of video alone starts at its first frame
// unless -itsoffset moves it.
VideoSync TCustomFFmpeg::chooseVideoSync(const OutputStream &out) const {
  // A -vsync value other than Auto is used as given.
  const auto chosen = static_cast<VideoSync>(Settings().VideoSyncMethod);
  if (chosen != VideoSync::Auto)
    return chosen;
  const AVOutputFormat *format = output_->context()->oformat;
  if (std::string(format->name) == "avi")
    return VideoSync::Vfr;
  if (format->flags & AVFMT_VARIABLE_FPS)
    return format->flags & AVFMT_NOTIMESTAMPS ? VideoSync::Passthrough : VideoSync::Vfr;
  // The source's file decides the rest: a file with a single stream and no -itsoffset gives
  // StartCfr, anything else gives Cfr.
  const tarvo::InputFile &input = *inputs_[inputStreams_[out.sources[0]]->file];
  return input.context()->nb_streams == 1 && input.tsOffsetUs == 0 ? VideoSync::StartCfr
                                                                   : VideoSync::Cfr;
}

// The RealMedia muxer refuses packets above 64 kB: a rate-control buffer below that makes the
// encoder re-encode any frame that would not fit.
void TCustomFFmpeg::bindRealVideoRate(AVCodecContext *enc) {
  // The buffer is 60000 bytes expressed in bits, which is 480000 and stays under the muxer's 64 kB
  // packet limit.
  constexpr int kBufferBits = 60000 * 8;
  // With no bit rate set, 200000 bit/s is assumed.
  const int64_t rate = enc->bit_rate > 0 ? enc->bit_rate : 200000;
  if (enc->rc_buffer_size <= 0 || enc->rc_buffer_size > kBufferBits)
    enc->rc_buffer_size = kBufferBits;
  // The max rate is twice the bit rate but not less than the buffer: with the 200000 default,
  // max(400000, 480000) = 480000.
  if (enc->rc_max_rate <= 0)
    enc->rc_max_rate = std::max<int64_t>(rate * 2, kBufferBits);
  // The buffer starts three-quarters full, for example 360000 of 480000 bits.
  enc->rc_initial_buffer_occupancy = enc->rc_buffer_size * 3 / 4;
}

// Rate and channels come from the options, else the source, else 44100 Hz and 2 channels. Each is
// then fitted to what the codec lists.
int TCustomFFmpeg::configureAudioEncoder(OutputStream &out, AVCodecContext *enc,
                                         const AVStream *source) {
  const AVCodec *codec = out.encoder.codec();
  const AVCodecParameters *par = source->codecpar;
  const int rate = out.settings.sampleRate > 0 ? out.settings.sampleRate : par->sample_rate;
  const int channels =
      out.settings.channels > 0 ? out.settings.channels : par->ch_layout.nb_channels;
  enc->sample_rate = chooseSampleRate(codec, rate > 0 ? rate : 44100);
  enc->sample_fmt = chooseSampleFormat(codec, static_cast<AVSampleFormat>(par->format));
  // The old layout is released before chooseLayout overwrites it.
  ff::av_channel_layout_uninit(&enc->ch_layout);
  chooseLayout(codec, channels > 0 ? channels : 2, enc->ch_layout);
  // One tick per sample, for example 1/48000. It must follow the sample rate chosen above.
  enc->time_base = AVRational{1, enc->sample_rate};
  (void)out;
  return 0;
}

// given holds option keys still unset when an encoder opened, and used holds those that an
// encoder's open consumed. transcodeInit raises for any key given but never used by any stream.
struct TCustomFFmpeg::OptionUse {
  std::set<std::string> given, used;
};

namespace {

// Copies the stream's codec options into a new dictionary that the caller owns and frees. MJPEG is
// forced to one thread; other encoders get "auto" unless the user set threads.
AVDictionary *encoderOptions(const StreamEncoder &encoder, const TOptionDict &options) {
  AVDictionary *dict = nullptr;
  for (const auto &[key, value] : options.Entries())
    ff::av_dict_set(&dict, key.c_str(), value.c_str(), 0);
  if (encoder.codec()->id == AV_CODEC_ID_MJPEG)
    ff::av_dict_set(&dict, "threads", "1", 0);
  else if (!ff::av_dict_get(dict, "threads", nullptr, 0))
    ff::av_dict_set(&dict, "threads", "auto", 0);
  return dict;
}

} // namespace

// Runs in a fixed order: context options, then stream configuration, then the pass log, then flags
// and tag, then open, then option bookkeeping, then copying parameters to the stream.
int TCustomFFmpeg::openEncoder(OutputStream &out, OptionUse &use) {
  AVCodecContext *enc = out.encoder.context();
  const AVStream *source = inputStreams_[out.sources[0]]->stream;
  AVDictionary *options = encoderOptions(out.encoder, out.settings.codecOptions);
  // Options set before the format is chosen so that the rate settings are known.
  ff::av_opt_set_dict2(enc, &options, AV_OPT_SEARCH_CHILDREN);
  int ret = 0;
  if (out.type == AVMEDIA_TYPE_VIDEO)
    ret = configureVideoEncoder(out, enc, source);
  else if (out.type == AVMEDIA_TYPE_AUDIO)
    ret = configureAudioEncoder(out, enc, source);
  if (ret >= 0)
    ret = openPassLog(out, &options);
  // On any failure before open, the options dictionary is freed here.
  if (ret < 0) {
    ff::av_dict_free(&options);
    return ret;
  }
  // The global-header flag must be set before open, so that the encoder puts its extradata in the
  // header the format needs.
  if (output_->context()->oformat->flags & AVFMT_GLOBALHEADER)
    enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  // Only a four-character tag is packed into codec_tag; tags of any other length are ignored.
  if (const std::string &t = out.settings.tag; t.size() == 4)
    enc->codec_tag = MKTAG(t[0], t[1], t[2], t[3]);
  // Records the keys still unset before open. Keys that open then removes count as used, even if
  // another stream's encoder left them.
  for (const AVDictionaryEntry *e = nullptr;
       (e = ff::av_dict_get(options, "", e, AV_DICT_IGNORE_SUFFIX));)
    use.given.insert(e->key);
  ret = out.encoder.open(&options);
  std::set<std::string> left;
  for (const AVDictionaryEntry *e = nullptr;
       (e = ff::av_dict_get(options, "", e, AV_DICT_IGNORE_SUFFIX));)
    left.insert(e->key);
  for (const std::string &key : use.given)
    if (!left.count(key))
      use.used.insert(key);
  ff::av_dict_free(&options);
  if (ret < 0) {
    LastErrorMessage =
        Format("Error while opening encoder for output stream #0:%d (%s) - maybe incorrect "
               "parameters such as bit_rate, rate, width or height. Please check error log "
               "message(reported by FFLogger) to find out more detail information.",
               out.index, out.codecName.c_str());
    return ret;
  }
  // Values from 1 to 999 bit/s are warned about as a likely kbit/s mistake.
  if (enc->bit_rate > 0 && enc->bit_rate < 1000)
    Log(llWarning,
        "The bitrate parameter is set too low. It takes bits/s as argument, not kbits/s");
  // Parameters are copied after open so that extradata and the final settings reach the stream.
  // The return code of this copy is the result of the method.
  ret = ff::avcodec_parameters_from_context(out.stream->codecpar, enc);
  out.stream->time_base = enc->time_base;
  out.stream->avg_frame_rate = enc->framerate;
  out.stream->sample_aspect_ratio = enc->sample_aspect_ratio;
  return ret;
}

// Builds the filter target from the opened encoder's settings, so it must run after openEncoder.
// Frames then leave the graph in the form the encoder takes.
void TCustomFFmpeg::setupFilter(OutputStream &out) {
  AVCodecContext *enc = out.encoder.context();
  FilterTarget target;
  target.type = out.type;
  // the graphs share out their work over the encoder's threads, else libavfilter's own choice
  const std::string *threads = out.settings.codecOptions.Find("threads");
  // An absent or "auto" threads option gives 0, which is the library's choice. "4" gives 4, while
  // negative or non-numeric text gives 0.
  target.threads = threads && *threads != "auto" ? std::max(0, std::atoi(threads->c_str())) : 0;
  std::string chain;
  if (out.type == AVMEDIA_TYPE_VIDEO) {
    target.width = enc->width;
    target.height = enc->height;
    target.pixelFormat = enc->pix_fmt;
    const InputStream &in = *inputStreams_[out.sources[0]];
    // The frame rate is guessed from the source's own file.
    target.frameRate = ff::av_guess_frame_rate(inputs_[in.file]->context(), in.stream, nullptr);
    chain = videoChain(out.settings);
  } else {
    target.sampleRate = enc->sample_rate;
    target.sampleFormat = enc->sample_fmt;
    target.layout = enc->ch_layout;
    // The encoder's fixed frame size lets the graph cut audio into frames the codec accepts.
    target.frameSize = out.encoder.fixedFrameSize();
    // A volume of 512 gives "volume=2.000000", placed before the user's audio filters.
    if (Settings().AudioVolume != 256)
      chain = Format("volume=%f", Settings().AudioVolume / 256.0);
    if (!out.settings.filters.empty())
      chain += (chain.empty() ? "" : ",") + out.settings.filters;
  }
  if (out.filter.setup(chain, target, out.logName) < 0)
    raise(out.filter.lastError());
}

// Stream copy takes the source's codec parameters. The tag is cleared so the muxer picks one valid
// for its container; the time base and SAR come from the source.
void TCustomFFmpeg::setupCopy(OutputStream &out) {
  const AVStream *source = inputStreams_[out.sources[0]]->stream;
  int ret = ff::avcodec_parameters_copy(out.stream->codecpar, source->codecpar);
  if (ret < 0)
    raise("Error setting up stream copy: " + ErrorText(ret));
  out.stream->codecpar->codec_tag = 0;
  out.stream->time_base = source->time_base;
  out.stream->sample_aspect_ratio = source->sample_aspect_ratio;
}

// Input files start reading first. Each output stream is then checked against hooks, and either
// set for copy or has its decoders, encoder and filter opened. Unused options are checked next,
// and only then are the file opened and the header written.
void TCustomFFmpeg::transcodeInit() {
  for (auto &input : inputs_)
    input->startWithReadStreams();
  OptionUse use;
  for (auto &out : outputStreams_) {
    refuseCopyWithHooks(*out);
    if (out->copy) {
      setupCopy(*out);
      continue;
    }
    for (int source : out->sources) {
      InputStream &in = *inputStreams_[source];
      // A source shared by several outputs, or reused across them, has its decoder opened once.
      if (in.decoder.isOpen())
        continue;
      std::string error;
      if (const int ret = in.decoder.open(in.stream, error); ret < 0)
        raise(error);
    }
    if (const int ret = openEncoder(*out, use); ret < 0)
      raise(LastErrorMessage.empty() ? ErrorText(ret) : LastErrorMessage);
    setupFilter(*out);
  }
  for (const std::string &name : use.given)
    if (!use.used.count(name))
      raise("Option " + name + " not found.");
  // The file is opened after every encoder so that the header sees final stream parameters.
  if (const int ret = output_->openFile(); ret < 0)
    raise(output_->fileName() + ": " + ErrorText(ret));
  AVDictionary *formatOptions = nullptr;
  for (const auto &[key, value] : outputOptions_.FormatOptions.Entries())
    ff::av_dict_set(&formatOptions, key.c_str(), value.c_str(), 0);
  const int ret = output_->writeHeader(&formatOptions);
  // The format options are freed whether the header write succeeded or not.
  ff::av_dict_free(&formatOptions);
  if (ret < 0)
    raise(Format("Could not write header for output file #0 (incorrect codec parameters ?): %s",
                 ErrorText(ret).c_str()));
  logStreamMapping();
}

// Writes one line per output stream from its first source, for example "  Stream #0:1 -> #0:0
// (h264 -> mpeg4)".
void TCustomFFmpeg::logStreamMapping() {
  Log(llInfo, "Stream mapping:");
  for (const auto &out : outputStreams_) {
    const InputStream &in = *inputStreams_[out->sources[0]];
    std::string line = Format("  Stream #%d:%d -> #0:%d", in.file, in.stream->index, out->index);
    if (out->copy)
      line += " (copy)";
    else
      line += Format(" (%s -> %s)", ff::avcodec_get_name(in.stream->codecpar->codec_id),
                     out->codecName.c_str());
    Log(llInfo, line);
  }
}

} // namespace tarvo
