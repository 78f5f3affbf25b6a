/*
 * Opens a media file with libavformat, or attaches to a context owned elsewhere, and answers its
 * format, tags and per-stream details. LoadFile runs the steps in order: library check, close,
 * kind check, OpenInput with a copy of the format options plus timeout and input guard, the
 * before-probe event, FindStreamInfo with a pixel limit, then RefreshCounts and AfterOpen. The
 * counts are -1 while nothing is open. The getters first call FileOpen and answer defaults when
 * nothing is open; every failure goes through Fail, which keeps the message for LastErrorMessage.
 */
#include "engine/probe/FFDecode.h"

#include "core/MainThreadQueue.h"
#include "engine/binding/FFApi.h"
#include "engine/binding/FFException.h"
#include "engine/binding/FFInputGuard.h"
#include "engine/binding/FFInterrupt.h"
#include "engine/binding/FFLoad.h"
#include "engine/binding/FFLog.h"
#include "engine/binding/FFSampleAspect.h"
#include "engine/binding/FFUtils.h"
#include "engine/pipeline/FFFormatConverter.h"
#include "engine/pipeline/FFUpright.h"

#include <filesystem>
#include <utility>

namespace tarvo {

// Lets raw FFmpeg timestamps, such as the file start time, be handed out as they are and still
// compare equal to NoTimestamp.
static_assert(NoTimestamp == AV_NOPTS_VALUE);

namespace {

std::string MetadataValue(const AVDictionary *metadata, const char *key) {
  const AVDictionaryEntry *entry = ff::av_dict_get(metadata, key, nullptr, 0);
  return entry != nullptr ? entry->value : "";
}

// The whole value must be an integer: "2019" gives 2019, while "2019-05" (4 of 7 characters used)
// and a missing tag, which stoi rejects, give 0 rather than the -1 default.
int32_t MetadataNumber(const AVDictionary *metadata, const char *key) {
  const std::string value = MetadataValue(metadata, key);
  try {
    size_t used = 0;
    const int number = std::stoi(value, &used);
    return used == value.size() ? number : 0;
  } catch (...) {
    return 0;
  }
}

// Unknown becomes -1; 90000 ticks at 1/90000 give 1000000.
int64_t ToMicroseconds(int64_t value, AVRational timeBase) {
  if (value == AV_NOPTS_VALUE)
    return -1;
  return ff::av_rescale_q(value, timeBase, AV_TIME_BASE_Q);
}

// A zero denominator becomes the numerator, or 1 when that is 0 too.
AVRational SaneTimeBase(AVRational timeBase) {
  // So av_rescale_q never divides by zero: 25/0 becomes 25/25 and 0/0 becomes 0/1.
  if (timeBase.den == 0)
    timeBase.den = timeBase.num != 0 ? timeBase.num : 1;
  return timeBase;
}

// What video and audio stream infos share: language, codec text, times and bit rate.
template <typename TStreamInfo>
void FillCommonStreamInfo(TStreamInfo &info, const AVStream *stream, std::string codecDescription) {
  const AVRational timeBase = SaneTimeBase(stream->time_base);
  info.Language = MetadataValue(stream->metadata, "language");
  info.CodecDescription = std::move(codecDescription);
  // The raw values stay in stream ticks, with unknown mapped to -1 as for the microsecond fields.
  info.StartTime = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : -1;
  info.StartTimeUs = ToMicroseconds(stream->start_time, timeBase);
  info.Duration = stream->duration != AV_NOPTS_VALUE ? stream->duration : -1;
  info.DurationUs = ToMicroseconds(stream->duration, timeBase);
  info.BitRate = static_cast<int32_t>(stream->codecpar->bit_rate);
}

// The error_code overload reports a missing or unreadable file as -1 instead of throwing.
int64_t FileSystemSize(const std::string &fileName) {
  std::error_code error;
  const auto size = std::filesystem::file_size(fileName, error);
  return error ? -1 : static_cast<int64_t>(size);
}

// A single picture file is read by the image demuxer, which treats it as a still image; the
// name is never taken as a pattern of further files.
const AVInputFormat *StillImageFormat(const std::string &fileName, AVDictionary **options) {
  static const char *const stillExtensions = "jpg,jpeg,jps,png,bmp,tga,tif,tiff,ppm,pgm,pbm,pam,"
                                             "pnm,pcx,sgi,ras,sunras,dpx,exr,j2k,jp2,jpc,j2c,"
                                             "webp,xbm,xwd,pic,hdr";
  const AVInputFormat *image2 = ff::av_find_input_format("image2");
  // No match leaves inputFormat null, so avformat_open_input probes the format itself.
  if (image2 == nullptr || !ff::av_match_ext(fileName.c_str(), stillExtensions))
    return nullptr;
  ff::av_dict_set(options, "pattern_type", "none", 0);
  return image2;
}

} // namespace

TCustomDecoder::TCustomDecoder(std::string logName)
    : TFFBaseComponent(std::move(logName)),
      readInterrupt_(std::make_unique<TIOInterrupt>(this, false)),
      inputGuard_(std::make_unique<TInputGuard>()) {}

// The qualified call runs the base close even from a derived object's destruction.
TCustomDecoder::~TCustomDecoder() {
  // Without the libraries nothing can be open (or it can no longer be freed).
  if (TFFLoader::Instance().Loaded(DecoderLibraries))
    TCustomDecoder::CloseFile();
  if (ff::av_dict_free == nullptr)
    return;
  ff::av_dict_free(&formatOptions_);
  ff::av_dict_free(&codecOptions_);
  ff::av_dict_free(&scalerOptions_);
}

// A repeated name replaces the earlier value; the options take effect at the next LoadFile.
void TCustomDecoder::SetFormatOption(const std::string &name, const std::string &value) {
  ff::av_dict_set(&formatOptions_, name.c_str(), value.c_str(), 0);
}

void TCustomDecoder::SetCodecOption(const std::string &name, const std::string &value) {
  ff::av_dict_set(&codecOptions_, name.c_str(), value.c_str(), 0);
}

void TCustomDecoder::SetScalerOption(const std::string &name, const std::string &value) {
  ff::av_dict_set(&scalerOptions_, name.c_str(), value.c_str(), 0);
}

// A later success does not clear the message; it stays until the next failure.
void TCustomDecoder::Fail(TLogLevel level, const std::string &message) {
  lastErrorMessage_ = message;
  Log(level, message);
}

bool TCustomDecoder::FileOpen(TLogLevel level) {
  if (context_ != nullptr)
    return true;
  Fail(level, "file not loaded.");
  return false;
}

bool TCustomDecoder::LoadFile(const std::string &fileName, const std::string &formatName) {
  // Require can throw before anything is closed, so a missing library leaves a loaded file open.
  TFFLoader::Instance().Require(DecoderLibraries);
  // A failed load therefore leaves the decoder empty, not with the previous file.
  CloseFile();
  const AVInputFormat *inputFormat = nullptr;
  if (!formatName.empty()) {
    inputFormat = ff::av_find_input_format(formatName.c_str());
    if (inputFormat == nullptr) {
      Fail(llError, Format("Unknown input format: %s", formatName.c_str()));
      return false;
    }
  }
  if (!IsReadableKind(fileName) || !OpenInput(fileName, inputFormat))
    return false;
  NotifyBeforeFindStreamInfo();
  if (!FindStreamInfo()) {
    const std::string refused = inputGuard_->RefusedUrl();
    CloseFile();
    // When the input guard refused a reference during probing, that reference is named instead of
    // the generic text.
    Fail(llError, refused.empty() ? Format("%s: could not find codec parameters", fileName.c_str())
                                  : fileName + ": " + OpenErrorText(AVERROR(EPERM)));
    return false;
  }
  if (context_->pb != nullptr)
    context_->pb->eof_reached = 0;
  RefreshCounts();
  // Set only on success, after CloseFile cleared it.
  forcedFormat_ = formatName;
  AfterOpen();
  return true;
}

bool TCustomDecoder::OpenInput(const std::string &fileName, const AVInputFormat *inputFormat) {
  AVFormatContext *context = ff::avformat_alloc_context();
  if (context == nullptr) {
    Fail(llError, fileName + ": " + ErrorText(AVERROR(ENOMEM)));
    return false;
  }
  AVDictionary *options = nullptr;
  // A copy, because avformat_open_input consumes the dictionary it is given and formatOptions_
  // must last for later opens.
  ff::av_dict_copy(&options, formatOptions_, 0);
  // A forced format takes precedence over the still-image check.
  if (inputFormat == nullptr)
    inputFormat = StillImageFormat(fileName, &options);
  // The callback, guard and timeout are set before the open, so the open itself is bounded by
  // ReadTimeout and guarded.
  context->interrupt_callback = readInterrupt_->Callback();
  inputGuard_->Install(context, &options);
  readInterrupt_->SetTimeoutMs(ReadTimeout());
  readInterrupt_->Start();
  const int opened =
      ff::avformat_open_input(&context, LocalFileUrl(fileName).c_str(), inputFormat, &options);
  // avformat_open_input frees a context it failed to open, so only options are freed here.
  if (opened < 0) {
    ff::av_dict_free(&options);
    Fail(llError, fileName + ": " + OpenErrorText(opened));
    return false;
  }
  const AVDictionaryEntry *unused = nullptr;
  // Entries still present were taken by no component; each is logged and the open goes on.
  while ((unused = ff::av_dict_get(options, "", unused, AV_DICT_IGNORE_SUFFIX)) != nullptr)
    Log(llError, Format("Option %s not found, ignored.", unused->key));
  ff::av_dict_free(&options);
  context_ = context;
  owned_ = true;
  fileName_ = fileName;
  // Asks the demuxer to generate missing presentation timestamps.
  context_->flags |= AVFMT_FLAG_GENPTS;
  return true;
}

// A refused reference is named: it tells the user why a file that looks fine cannot be opened.
std::string TCustomDecoder::OpenErrorText(int code) const {
  const std::string refused = inputGuard_->RefusedUrl();
  if (refused.empty())
    return ErrorText(code);
  return Format("refused to open \"%s\" (a media file may only read itself)", refused.c_str());
}

// Only regular files: opening a FIFO or a device could block forever where no timeout reaches.
bool TCustomDecoder::IsReadableKind(const std::string &fileName) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::file_status status = fs::status(fileName, error);
  // A status error, such as a missing file, passes here; status follows symbolic links.
  if (error || fs::is_regular_file(status))
    return true; // a missing file is reported by the open itself
  Fail(llError,
       fileName + (fs::is_directory(status) ? ": Is a directory" : ": Not a regular file"));
  return false;
}

void TCustomDecoder::NotifyBeforeFindStreamInfo() {
  // The handler may change the context before its streams are probed; by default it runs through
  // the main-thread queue, otherwise on the calling thread.
  if (!onBeforeFindStreamInfo_)
    return;
  AVFormatContext *context = context_;
  if (triggerEventInMainThread_)
    TMainThreadQueue::instance().call([&] { onBeforeFindStreamInfo_(this, context); });
  else
    onBeforeFindStreamInfo_(this, context);
}

// Per-stream codec options carry the pixel limit, so probing a crafted size allocates nothing.
bool TCustomDecoder::FindStreamInfo() {
  const unsigned streams = context_->nb_streams;
  // avformat_find_stream_info takes one dictionary per stream, in stream order.
  std::vector<AVDictionary *> perStream(streams, nullptr);
  for (AVDictionary *&options : perStream) {
    ff::av_dict_copy(&options, codecOptions_, 0);
    // Set after the copy, so it overrides a user max_pixels.
    ff::av_dict_set(&options, "max_pixels", std::to_string(MaxPicturePixels).c_str(), 0);
  }
  // Restarts the read timeout for the probe, apart from the open.
  readInterrupt_->Start();
  const int found = ff::avformat_find_stream_info(context_, perStream.data());
  for (AVDictionary *&options : perStream)
    ff::av_dict_free(&options);
  return found >= 0;
}

void TCustomDecoder::Attach(AVFormatContext *context) {
  // Attaching the same unowned context again keeps it as it is, without the reset below.
  if (context == context_ && !owned_)
    return;
  CloseFile();
  context_ = context;
  owned_ = false;
  fileName_ = context != nullptr && context->url != nullptr ? context->url : "";
  // "file:/a/b.mp4" becomes "/a/b.mp4", a path FileSystemSize can read.
  if (fileName_.rfind("file:", 0) == 0)
    fileName_.erase(0, 5);
  if (context_ != nullptr)
    RefreshCounts();
}

void TCustomDecoder::CloseFile() {
  forcedFormat_.clear();
  // Only a context this decoder opened is closed; an attached one belongs to its owner.
  if (context_ != nullptr && owned_)
    ff::avformat_close_input(&context_);
  context_ = nullptr;
  owned_ = false;
  ResetCounts();
}

// -1 means nothing is open, unlike 0 streams of a kind in an open file.
void TCustomDecoder::ResetCounts() {
  fileSize_ = -1;
  streamCount_ = programCount_ = -1;
  audioStreamCount_ = videoStreamCount_ = subtitleStreamCount_ = -1;
  firstAudioStreamIndex_ = firstVideoStreamIndex_ = firstSubtitleStreamIndex_ = -1;
}

void TCustomDecoder::RefreshCounts() {
  fileSize_ = context_->pb != nullptr ? ff::avio_size(context_->pb) : -1;
  // avio_size can give 0 or a negative code when the size is unknown; the disk size replaces it
  // when readable, else that answer stays.
  if (fileSize_ <= 0) {
    const int64_t onDisk = FileSystemSize(fileName_);
    if (onDisk >= 0)
      fileSize_ = onDisk;
  }
  streamCount_ = static_cast<int>(context_->nb_streams);
  programCount_ = static_cast<int>(context_->nb_programs);
  audioStreamCount_ = videoStreamCount_ = subtitleStreamCount_ = 0;
  firstAudioStreamIndex_ = firstVideoStreamIndex_ = firstSubtitleStreamIndex_ = -1;
  for (int index = 0; index < streamCount_; ++index) {
    switch (context_->streams[index]->codecpar->codec_type) {
    case AVMEDIA_TYPE_VIDEO:
      // The first index is set as a count goes from 0 to 1: video, audio, video gives two video
      // streams with the first at 0 and the first audio at 1.
      if (videoStreamCount_++ == 0)
        firstVideoStreamIndex_ = index;
      break;
    case AVMEDIA_TYPE_AUDIO:
      if (audioStreamCount_++ == 0)
        firstAudioStreamIndex_ = index;
      break;
    case AVMEDIA_TYPE_SUBTITLE:
      if (subtitleStreamCount_++ == 0)
        firstSubtitleStreamIndex_ = index;
      break;
    default:
      break;
    }
  }
}

std::string TCustomDecoder::FormatName() {
  if (!FileOpen())
    return "";
  return context_->iformat->name;
}

std::string TCustomDecoder::FormatLongName() {
  if (!FileOpen())
    return "";
  // long_name may be null.
  return context_->iformat->long_name != nullptr ? context_->iformat->long_name : "";
}

TFileStreamInfo TCustomDecoder::GetFileStreamInfo() {
  TFileStreamInfo info;
  if (!FileOpen())
    return info;
  // Copied raw; an unknown start equals NoTimestamp, while an unknown duration becomes -1.
  info.StartTime = context_->start_time;
  info.Duration = context_->duration != AV_NOPTS_VALUE ? context_->duration : -1;
  info.BitRate = static_cast<int32_t>(context_->bit_rate);
  const AVDictionary *metadata = context_->metadata;
  info.Year = MetadataNumber(metadata, "year");
  info.Track = MetadataNumber(metadata, "track");
  info.Title = MetadataValue(metadata, "title");
  info.Author = MetadataValue(metadata, "author");
  info.Copyright = MetadataValue(metadata, "copyright");
  info.Comment = MetadataValue(metadata, "comment");
  info.Album = MetadataValue(metadata, "album");
  info.Genre = MetadataValue(metadata, "genre");
  return info;
}

int TCustomDecoder::SelectStream(int streamIndex, TStreamKind kind) {
  const bool video = kind == TStreamKind::Video;
  const char *kindName = video ? "video" : "audio";
  // With -1 the first stream of the kind is answered; when there is none the error is set and -1
  // is answered.
  if (streamIndex == -1) {
    const int first = video ? firstVideoStreamIndex_ : firstAudioStreamIndex_;
    if (first < 0)
      Fail(llError, Format("no %s stream.", kindName));
    return first;
  }
  // Index 5 of a file with 3 streams is refused here.
  if (streamIndex < 0 || streamIndex >= streamCount_) {
    Fail(llError, Format("stream index #%d is invalid.", streamIndex));
    return -1;
  }
  if (context_->streams[streamIndex]->codecpar->codec_type !=
      (video ? AVMEDIA_TYPE_VIDEO : AVMEDIA_TYPE_AUDIO)) {
    Fail(llError, Format("stream #%d is not %s stream.", streamIndex, kindName));
    return -1;
  }
  return streamIndex;
}

std::string TCustomDecoder::CodecDescription(const AVStream *stream) const {
  // A temporary codec context exists only so avcodec_string can describe the parameters; an
  // allocation or copy failure answers an empty text.
  AVCodecContext *codec = ff::avcodec_alloc_context3(nullptr);
  if (codec == nullptr)
    return "";
  std::string description;
  if (ff::avcodec_parameters_to_context(codec, stream->codecpar) >= 0) {
    char text[512] = {0};
    ff::avcodec_string(text, sizeof(text), codec, 0);
    description = text;
  }
  ff::avcodec_free_context(&codec);
  return description;
}

TVideoStreamInfo TCustomDecoder::GetVideoStreamInfo(int streamIndex) {
  TVideoStreamInfo info;
  if (!FileOpen())
    return info;
  const int index = SelectStream(streamIndex, TStreamKind::Video);
  if (index < 0)
    return info;
  AVStream *stream = context_->streams[index];
  const AVCodecParameters *codec = stream->codecpar;
  FillCommonStreamInfo(info, stream, CodecDescription(stream));
  // The picture as it is shown: a quarter turn swaps the sides and the pixels' shape.
  const bool swapped = SwapsSides(UprightTurnOf(stream));
  info.Width = swapped ? codec->height : codec->width;
  info.Height = swapped ? codec->width : codec->height;
  AVRational sampleAspect = SourceSampleAspect(stream);
  if (swapped)
    std::swap(sampleAspect.num, sampleAspect.den);
  // An unknown sample aspect leaves the ratios at their -1 defaults and the fractions at 0/1.
  if (sampleAspect.num != 0 && sampleAspect.den != 0) {
    info.SampleAspectNum = sampleAspect.num;
    info.SampleAspectDen = sampleAspect.den;
    info.SampleAspectRatio = float(sampleAspect.num) / float(sampleAspect.den);
    int displayNum = 0, displayDen = 1;
    // Display aspect is width times num over height times den, reduced with parts up to 1048576:
    // 720x576 at 16:15 gives 11520:8640, which is 4:3.
    ff::av_reduce(&displayNum, &displayDen, int64_t(info.Width) * sampleAspect.num,
                  int64_t(info.Height) * sampleAspect.den, 1024 * 1024);
    info.DisplayAspectNum = displayNum;
    info.DisplayAspectDen = displayDen;
    if (displayDen != 0)
      info.DisplayAspectRatio = float(displayNum) / float(displayDen);
  }
  info.PixelFormat = codec->format;
  // The average rate is used only when both parts are nonzero; otherwise r_frame_rate is answered
  // as it is.
  const AVRational rate = stream->avg_frame_rate.num != 0 && stream->avg_frame_rate.den != 0
                              ? stream->avg_frame_rate
                              : stream->r_frame_rate;
  info.FrameRateNum = rate.num;
  info.FrameRateDen = rate.den;
  return info;
}

TAudioStreamInfo TCustomDecoder::GetAudioStreamInfo(int streamIndex) {
  TAudioStreamInfo info;
  if (!FileOpen())
    return info;
  const int index = SelectStream(streamIndex, TStreamKind::Audio);
  if (index < 0)
    return info;
  AVStream *stream = context_->streams[index];
  const AVCodecParameters *codec = stream->codecpar;
  FillCommonStreamInfo(info, stream, CodecDescription(stream));
  info.Channels = codec->ch_layout.nb_channels;
  info.SampleRate = codec->sample_rate;
  info.SampleFormat = codec->format;
  return info;
}

} // namespace tarvo
