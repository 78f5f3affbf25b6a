/*
 * Builds the job before it runs. AddInput opens each input, adds one InputStream per stream with
 * every stream discarded, and parks the file. SetOutput opens the output, picks input streams by
 * -map or by the best stream of each kind, and makes an OutputStream for each pick with its
 * per-stream settings and an encoder or copy mode; for a join, prepareJoin then attaches the
 * matching streams of the later files. Input streams share one flat index across files: the file's
 * offset plus the stream index. takeDownOutput and releaseSetup undo this state, and transcodeInit
 * later opens what was chosen.
 */
#include "engine/encoder/FFmpeg.h"

#include "engine/binding/FFException.h"
#include "engine/binding/FFUtils.h"
#include "engine/pipeline/FFUpright.h"

namespace tarvo {

namespace {

// A muxer whose default video codec is a still-image codec stores cover art, not video.
bool carriesVideo(const AVOutputFormat *format) {
  // A default video codec of PNG or MJPEG counts as cover art, so no video is picked for that
  // muxer.
  const AVCodecID id = format->video_codec;
  return id != AV_CODEC_ID_NONE && id != AV_CODEC_ID_PNG && id != AV_CODEC_ID_MJPEG;
}

// A video stream whose width or height is not positive after probing counts as unknown size.
bool unknownFrameSize(const AVStream *stream) {
  const AVCodecParameters *par = stream->codecpar;
  return par->codec_type == AVMEDIA_TYPE_VIDEO && (par->width <= 0 || par->height <= 0);
}

// The stream of a kind the command-line tool takes from a file without -map: of the streams that
// gave packets while the file was probed, the default one, then the largest picture or the most
// channels; the first of equals. A cover picture counts only when nothing else is there. -1 when
// the file has none (subtitles: the best by the library's own rule).
int bestStream(AVFormatContext *file, AVMediaType type) {
  // Kinds other than video and audio are left to av_find_best_stream.
  if (type != AVMEDIA_TYPE_VIDEO && type != AVMEDIA_TYPE_AUDIO)
    return ff::av_find_best_stream(file, type, -1, -1, nullptr, 0);
  int best = -1;
  int64_t bestScore = 0;
  for (unsigned i = 0; i < file->nb_streams; ++i) {
    const AVStream *stream = file->streams[i];
    const AVCodecParameters *par = stream->codecpar;
    // a stream no decoder reads is passed over (the tool takes it and fails)
    if (par->codec_type != type || !ff::avcodec_find_decoder(par->codec_id))
      continue;
    // The score is pixels for video, for example 1920*1080 = 2073600, or the channel count for
    // audio. It is raised by 100000000 for a stream that gave packets and by 5000000 for a default
    // stream.
    int64_t score =
        type == AVMEDIA_TYPE_VIDEO ? int64_t{par->width} * par->height : par->ch_layout.nb_channels;
    score += 100000000 * !!(stream->event_flags & AVSTREAM_EVENT_FLAG_NEW_PACKETS) +
             5000000 * !!(stream->disposition & AV_DISPOSITION_DEFAULT);
    // A cover picture scores 1, so it wins only over streams that scored 0.
    if (stream->disposition & AV_DISPOSITION_ATTACHED_PIC)
      score = 1;
    // The strict comparison keeps the first of equal scores. Because bestScore starts at 0, a
    // stream scoring 0 is never picked.
    if (score > bestScore) {
      bestScore = score;
      best = static_cast<int>(i);
    }
  }
  return best;
}

} // namespace

TCustomFFmpeg::TCustomFFmpeg(std::string logName) : logName_(std::move(logName)) {}

// Stops any run and waits before releasing run resources.
TCustomFFmpeg::~TCustomFFmpeg() {
  Stop(true);
  releaseRunResources();
}

// An out-of-range index gives nullptr.
AVFormatContext *TCustomFFmpeg::InputFile(int index) const {
  return index >= 0 && index < static_cast<int>(inputs_.size()) ? inputs_[index]->context()
                                                                : nullptr;
}

namespace {

// The last value of a per-stream option of an input, as a format option of the demuxer.
void lastAsFormatOption(const TSpecifierList &list, const char *key, AVDictionary **options) {
  // The last specifier given wins, and an integer value is turned into text.
  if (list.empty())
    return;
  const auto &value = list.back().Value;
  const std::string text = std::holds_alternative<std::string>(value)
                               ? std::get<std::string>(value)
                               : std::to_string(std::get<int>(value));
  ff::av_dict_set(options, key, text.c_str(), 0);
}

} // namespace

// Returns the new file's index or a negative error. The pending options feed the demuxer and are
// reset whether or not the open succeeds.
int TCustomFFmpeg::AddInput(const std::string &fileName) {
  const TOptionsContext &options = Options();
  auto input = std::make_unique<tarvo::InputFile>();
  input->watch.timeoutMs = ReadTimeout;
  input->watch.stopRequest = &stopRequest_;
  input->watch.owner = LogName();
  AVDictionary *formatOptions = nullptr;
  for (const auto &[key, value] : options.FormatOptions.Entries())
    ff::av_dict_set(&formatOptions, key.c_str(), value.c_str(), 0);
  lastAsFormatOption(options.AudioSampleRates, "sample_rate", &formatOptions);
  lastAsFormatOption(options.AudioChannels, "channels", &formatOptions);
  lastAsFormatOption(options.FrameRates, "framerate", &formatOptions);
  lastAsFormatOption(options.FrameSizes, "video_size", &formatOptions);
  lastAsFormatOption(options.FramePixFmts, "pixel_format", &formatOptions);
  input->tsOffsetUs = options.InputTsOffset;
  std::string error;
  // An unset start time is passed as AV_NOPTS_VALUE, so no seek is done.
  const int64_t start = options.StartTime == kOptNoTime ? AV_NOPTS_VALUE : options.StartTime;
  const int ret =
      input->open(fileName, options.Format, &formatOptions, start, OnBeforeFindStreamInfo, error);
  ff::av_dict_free(&formatOptions);
  ResetOptions(true);
  if (ret < 0) {
    LastErrorMessage = error;
    Log(llFatal, error);
    return ret;
  }
  const int file = static_cast<int>(inputs_.size());
  // Every stream of the file starts discarded; addOutputStream and prepareJoin re-enable the ones
  // they use.
  for (unsigned i = 0; i < input->context()->nb_streams; ++i) {
    auto stream = std::make_unique<InputStream>();
    stream->file = file;
    stream->stream = input->context()->streams[i];
    stream->stream->discard = AVDISCARD_ALL;
    inputStreams_.push_back(std::move(stream));
  }
  // longestInputUs_ keeps the largest input duration seen so far.
  longestInputUs_ = std::max(longestInputUs_, input->durationUs());
  // a long queue must not run out of descriptors: the file is opened again when the task runs
  input->park();
  inputs_.push_back(std::move(input));
  return file;
}

// Returns 0 or a negative error. Only one join is allowed. A join with several inputs is refused
// when an output exists, and any earlier output is torn down before the new one is built.
int TCustomFFmpeg::SetOutput(const std::string &fileName, bool join) {
  if (join_ || (join && inputs_.size() > 1 && output_)) {
    LastErrorMessage = "Cannot join more than one output file.";
    ResetOptions(false);
    return -1;
  }
  if (output_)
    takeDownOutput();
  // The pending options become this output's options and are reset for the next call.
  outputOptions_ = Options();
  ResetOptions(false);
  recordingUs_ = outputOptions_.RecordingTime;
  // An unset output start time counts as 0.
  outputStartUs_ = outputOptions_.StartTime == kOptNoTime ? 0 : outputOptions_.StartTime;
  output_ = std::make_unique<OutputFile>();
  output_->watch.timeoutMs = WriteTimeout;
  output_->watch.direction = "writing";
  output_->watch.stopRequest = &stopRequest_;
  output_->watch.owner = LogName();
  std::string error;
  int ret = output_->open(fileName, outputOptions_.Format, error);
  // Streams are selected only after the file opened. The join is prepared once the first input's
  // streams are chosen.
  if (ret >= 0)
    ret = selectStreams(join);
  else
    LastErrorMessage = error;
  if (ret >= 0 && join && inputs_.size() > 1)
    ret = prepareJoin();
  // On failure, the half-built output and its streams are removed.
  if (ret < 0) {
    Log(llFatal, LastErrorMessage);
    takeDownOutput();
    return ret;
  }
  // With a recording limit set, the total duration is at least that limit.
  if (recordingUs_ != kOptUnlimited && totalDurationUs_ < recordingUs_)
    totalDurationUs_ = recordingUs_;
  return 0;
}

// Clears the output streams and each input's back-references to them, so no index is left pointing
// to a removed stream.
void TCustomFFmpeg::takeDownOutput() {
  outputStreams_.clear();
  for (auto &in : inputStreams_)
    in->outputs.clear();
  output_.reset(); // removes a file nothing was written to
  join_ = false;
}

void TCustomFFmpeg::releaseSetup() {
  takeDownOutput();
  inputStreams_.clear();
  inputs_.clear();
}

// Sums the stream counts of earlier files and adds the stream. With files of 2 and 3 streams, file
// 1 stream 1 gives 3. file must be below inputs_.size().
int TCustomFFmpeg::inputStreamIndex(int file, int stream) const {
  int index = 0;
  for (int f = 0; f < file; ++f)
    index += static_cast<int>(inputs_[f]->context()->nb_streams);
  return index + stream;
}

int TCustomFFmpeg::streamIndexOf(const InputStream &in) const {
  return inputStreamIndex(in.file, in.stream->index);
}

// Explicit -map entries are handled first: disabled ones are skipped, link labels are refused, and
// out-of-range indices are errors.
int TCustomFFmpeg::selectStreams(bool firstInputOnly) {
  const TOptionsContext &options = outputOptions_;
  const AVOutputFormat *format = output_->context()->oformat;
  std::vector<int> chosen;
  for (const TStreamMap &map : options.StreamMaps) {
    if (map.Disabled)
      continue;
    if (!map.LinkLabel.empty()) {
      LastErrorMessage =
          "Output with label \"" + map.LinkLabel + "\" does not exist in any defined filter graph.";
      return AVERROR(EINVAL);
    }
    if (map.FileIndex < 0 || map.FileIndex >= static_cast<int>(inputs_.size()) ||
        map.StreamIndex < 0 ||
        map.StreamIndex >= static_cast<int>(inputs_[map.FileIndex]->context()->nb_streams)) {
      LastErrorMessage = Format("Invalid input file index: %d.", map.FileIndex);
      return AVERROR(EINVAL);
    }
    chosen.push_back(inputStreamIndex(map.FileIndex, map.StreamIndex));
  }
  // Only without any -map does automatic selection run.
  if (options.StreamMaps.empty()) {
    // The best stream of each kind, from the first input that has one (a joined output takes
    // its layout from the first input).
    const size_t files = firstInputOnly ? 1 : inputs_.size();
    // A kind is wanted when it is not disabled and the muxer has a default codec for it.
    const std::pair<AVMediaType, bool> kinds[] = {
        {AVMEDIA_TYPE_VIDEO, !options.VideoDisable && carriesVideo(format)},
        {AVMEDIA_TYPE_AUDIO, !options.AudioDisable && format->audio_codec != AV_CODEC_ID_NONE},
        {AVMEDIA_TYPE_SUBTITLE,
         !options.SubtitleDisable && format->subtitle_codec != AV_CODEC_ID_NONE}};
    for (const auto &[type, wanted] : kinds) {
      if (!wanted)
        continue;
      for (size_t f = 0; f < files; ++f) {
        const int best = bestStream(inputs_[f]->context(), type);
        // A video of unknown size drops that kind altogether; later files are not tried.
        if (best >= 0 && unknownFrameSize(inputs_[f]->context()->streams[best])) {
          // nothing in the file told its size: no frame of it can be converted
          Log(llWarning, Format("Input stream #%d:%d: video of unknown size, left out",
                                static_cast<int>(f), best));
          break;
        }
        if (best >= 0) {
          chosen.push_back(inputStreamIndex(static_cast<int>(f), best));
          break;
        }
      }
    }
  }
  // Streams of other kinds are skipped with a warning. The first failing addOutputStream aborts
  // the selection.
  for (int index : chosen) {
    const AVMediaType type = inputStreams_[index]->stream->codecpar->codec_type;
    if (type != AVMEDIA_TYPE_VIDEO && type != AVMEDIA_TYPE_AUDIO && type != AVMEDIA_TYPE_SUBTITLE) {
      Log(llWarning, Format("Cannot map stream #%d:%d - unsupported type.",
                            inputStreams_[index]->file, inputStreams_[index]->stream->index));
      continue;
    }
    if (const int ret = addOutputStream(index); ret < 0)
      return ret;
  }
  // An output left with no streams is an error.
  if (outputStreams_.empty()) {
    LastErrorMessage = "Output file #0 does not contain any stream";
    return AVERROR(EINVAL);
  }
  return 0;
}

// Each setting comes from the first per-stream specifier matching this output stream. A missing
// match gives "" for text and 0 for numbers.
void TCustomFFmpeg::resolveStreamSettings(OutputStream &out) {
  const TOptionsContext &o = outputOptions_;
  AVFormatContext *file = output_->context();
  AVStream *st = out.stream;
  StreamSettings &s = out.settings;
  auto text = [&](const TSpecifierList &list) {
    const TSpecifierOpt *match = MatchPerStream(list, file, st);
    return match ? match->Str() : std::string();
  };
  auto number = [&](const TSpecifierList &list) {
    const TSpecifierOpt *match = MatchPerStream(list, file, st);
    return match ? match->Int() : 0;
  };
  s.codec = text(o.CodecNames);
  s.tag = text(o.CodecTags);
  s.filters = text(o.Filters);
  if (out.type == AVMEDIA_TYPE_VIDEO) {
    s.frameSize = text(o.FrameSizes);
    s.frameRate = text(o.FrameRates);
    s.aspect = text(o.FrameAspectRatios);
    s.pixelFormat = text(o.FramePixFmts);
    // Deinterlacing puts yadif before the user's filters. The upright steps are kept apart so that
    // videoChain runs them first.
    if (Settings().DoDeinterlace)
      s.filters = s.filters.empty() ? "yadif" : "yadif," + s.filters;
    s.upright = UprightFilters(UprightTurnOf(inputStreams_[out.sources[0]]->stream));
  } else if (out.type == AVMEDIA_TYPE_AUDIO) {
    s.sampleRate = number(o.AudioSampleRates);
    s.channels = number(o.AudioChannels);
  }
  // maxFrames is set only when a specifier matches.
  if (const TSpecifierOpt *frames = MatchPerStream(o.MaxFrames, file, st))
    s.maxFrames = frames->Int64();
  s.pass = number(o.Pass);
  s.passLogFile = text(o.PassLogFiles);
}

// Returns 0 also when a subtitle is left out. The drop applies only when no -c option exists at
// all and the container cannot hold the subtitle's codec.
int TCustomFFmpeg::addOutputStream(int inputStream) {
  InputStream &in = *inputStreams_[inputStream];
  const AVMediaType type = in.stream->codecpar->codec_type;
  if (type == AVMEDIA_TYPE_SUBTITLE && outputOptions_.CodecNames.empty() &&
      ff::avformat_query_codec(output_->context()->oformat, in.stream->codecpar->codec_id,
                               FF_COMPLIANCE_NORMAL) != 1) {
    // subtitles are copied as they are; a container that cannot hold them goes without
    Log(llWarning,
        Format("Subtitle stream #%d:%d (%s) is not supported by the %s format; "
               "it is left out.",
               in.file, in.stream->index, ff::avcodec_get_name(in.stream->codecpar->codec_id),
               output_->context()->oformat->name));
    return 0;
  }
  auto out = std::make_unique<OutputStream>();
  out->index = static_cast<int>(outputStreams_.size());
  out->type = type;
  out->sources.push_back(inputStream);
  out->logName = LogName() + " out#0:" + std::to_string(out->index);
  // A null stream from addStream is reported as out of memory.
  out->stream = output_->addStream();
  if (!out->stream) {
    LastErrorMessage = ErrorText(AVERROR(ENOMEM));
    return AVERROR(ENOMEM);
  }
  out->stream->codecpar->codec_type = type;
  resolveStreamSettings(*out);
  // subtitles and data without a named encoder are copied as they are
  out->copy = out->settings.codec == "copy" ||
              (type == AVMEDIA_TYPE_SUBTITLE && out->settings.codec.empty());
  if (!out->copy)
    if (const int ret = chooseEncoder(*out); ret < 0)
      return ret;
  // The source is re-enabled only once the stream is kept. in.outputs holds the index that the new
  // stream gets in outputStreams_.
  in.stream->discard = AVDISCARD_DEFAULT;
  in.outputs.push_back(out->index);
  outputStreams_.push_back(std::move(out));
  return 0;
}

// A named encoder must exist and match the stream's kind. Otherwise the encoder is guessed from
// the format and file name, and the method fails if none is found.
int TCustomFFmpeg::chooseEncoder(OutputStream &out) {
  const AVOutputFormat *format = output_->context()->oformat;
  const std::string &name = out.settings.codec;
  const AVCodec *codec = nullptr;
  if (!name.empty()) {
    codec = ff::avcodec_find_encoder_by_name(name.c_str());
    if (!codec) {
      LastErrorMessage = "Unknown encoder '" + name + "'";
      return AVERROR_ENCODER_NOT_FOUND;
    }
    if (codec->type != out.type) {
      LastErrorMessage = "Invalid encoder type '" + name + "'";
      return AVERROR(EINVAL);
    }
  } else {
    const AVCodecID id =
        ff::av_guess_codec(format, nullptr, output_->fileName().c_str(), nullptr, out.type);
    codec = id == AV_CODEC_ID_NONE ? nullptr : ff::avcodec_find_encoder(id);
    if (!codec) {
      LastErrorMessage = Format("Automatic encoder selection failed for output stream #0:%d. "
                                "Default encoder for format %s (codec %s) is probably "
                                "disabled. Please choose an encoder manually.",
                                out.index, format->name, ff::avcodec_get_name(id));
      return AVERROR_ENCODER_NOT_FOUND;
    }
  }
  out.codecName = codec->name;
  // Only the codec options that apply to this codec and stream are kept.
  out.settings.codecOptions = FilterCodecOptions(outputOptions_.CodecOptions, codec->id,
                                                 output_->context(), out.stream, codec);
  const int ret = out.encoder.create(codec);
  if (ret < 0)
    LastErrorMessage = ErrorText(ret);
  return ret;
}

// Every input must have the first input's stream count and kinds in the same order. Positive
// durations are summed. Each output then also takes the stream at the same position from each
// later file.
int TCustomFFmpeg::prepareJoin() {
  AVFormatContext *first = inputs_[0]->context();
  int64_t sum = 0;
  for (size_t f = 0; f < inputs_.size(); ++f) {
    AVFormatContext *ctx = inputs_[f]->context();
    bool same = ctx->nb_streams == first->nb_streams;
    for (unsigned s = 0; same && s < ctx->nb_streams; ++s)
      same = ctx->streams[s]->codecpar->codec_type == first->streams[s]->codecpar->codec_type;
    if (!same) {
      LastErrorMessage = "Cannot join files with diffrent steams state";
      return -1;
    }
    if (inputs_[f]->durationUs() > 0)
      sum += inputs_[f]->durationUs();
  }
  int offset = 0;
  for (size_t f = 1; f < inputs_.size(); ++f) {
    // offset is the flat index of the file's first stream. With a first file of 2 streams,
    // position 1 in the second file becomes 3.
    offset += static_cast<int>(inputs_[f - 1]->context()->nb_streams);
    for (auto &out : outputStreams_) {
      const int streamInFile = inputStreams_[out->sources[0]]->stream->index;
      InputStream &in = *inputStreams_[offset + streamInFile];
      in.stream->discard = AVDISCARD_DEFAULT;
      in.outputs.push_back(out->index);
      out->sources.push_back(offset + streamInFile);
    }
  }
  join_ = true;
  // With no positive duration known, the total duration is set to -1.
  totalDurationUs_ = sum > 0 ? sum : -1;
  return 0;
}

} // namespace tarvo
