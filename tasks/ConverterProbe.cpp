// The import half of TConverter: reading a file's properties into a new task, estimating its
// frames and taking its thumbnail. Runs on the import worker while no conversion uses the decoder.

#include "media/BitmapPicture.h"
#include "model/AppPaths.h"
#include "tasks/Converter.h"
#include "tasks/FrameCount.h"
#include "tasks/OutputProfile.h"
#include "tasks/SourceProblem.h"

namespace tarvo {
namespace {

// Fills the task's source fields from the open decoder. The audio bit rate is written only when an
// audio stream exists, so a silent source keeps whatever SrcAudioBitRate held before.
void copySourceProperties(TFFDecoder &decoder, TTaskItem &task) {
  TVideoStreamInfo video = decoder.GetVideoStreamInfo(-1);
  task.SrcWidth = video.Width;
  task.SrcHeight = video.Height;
  task.SrcVideoBitRate = video.BitRate;
  task.SrcFrameRateNum = video.FrameRateNum;
  task.SrcFrameRateDen = video.FrameRateDen;
  if (decoder.AudioStreamCount() > 0)
    task.SrcAudioBitRate = decoder.GetAudioStreamInfo(-1).BitRate;
  TFileItem &source = task.Source;
  source.FormatName = decoder.FormatName();
  source.FormatLongName = decoder.FormatLongName();
  source.FileSize = decoder.FileSize();
  source.VideoStreams = decoder.VideoStreamCount();
  source.AudioStreams = decoder.AudioStreamCount();
  source.SubtitleStreams = decoder.SubtitleStreamCount();
  source.FirstVideoStream = decoder.FirstVideoStreamIndex();
  source.FirstAudioStream = decoder.FirstAudioStreamIndex();
  source.FirstSubtitleStream = decoder.FirstSubtitleStreamIndex();
  std::int64_t duration = decoder.GetFileStreamInfo().Duration;
  // Whole seconds, truncated: 90,500,000 us gives 90. An unknown, zero or negative duration gives
  // 0.
  source.Duration = duration > 0 ? std::int32_t(duration / 1000000) : 0;
  // A duration of exactly 0 is stored in SrcDurationUs and SrcDurationSec. An unknown one leaves
  // both as they were.
  if (duration != NoTimestamp && duration >= 0) {
    task.SrcDurationUs = duration;
    task.SrcDurationSec = std::int32_t(duration / 1000000);
  }
}

} // namespace

// Once an encoder exists, the answer is only whether its libraries loaded. Otherwise AppPath
// defaults to the executable's folder and the result of InitEngine decides.
bool TConverter::PrepareEngine() {
  if (Encoder)
    return Encoder->LibrariesLoaded();
  if (AppPath.empty())
    AppPath = app::ExeDir();
  return InitEngine();
}

// Returns false when the engine is not ready, the file does not open, or the file has no video
// stream; the decoder is closed on every path after an open was tried. On success the task gets
// Status tsWaiting, its source properties, the device's profile with its earlier Format, a frame
// count and a thumbnail.
bool TConverter::ProbeFile(TTaskItem &task, std::uint8_t device) {
  if (!PrepareEngine())
    return false;
  // Cleared here so that an error left on the task after a successful probe can only come from
  // this probe's thumbnail step.
  LastError.clear();
  TFFDecoder &decoder = Encoder->Decoder;
  const std::string &path = task.Source.FileName;
  if (!decoder.LoadFile(path)) {
    LastError = decoder.LastErrorMessage();
    if (OnOpenFailed)
      OnOpenFailed(this, path, OpenFailureReason(path, LastError));
    task.ErrorText = LastError;
    decoder.CloseFile();
    return false;
  }
  // Sources without any video stream are refused, so on this path EstimateFrameCount and
  // MakeThumbnail always find a video stream. Unlike an open failure, this case writes no
  // ErrorText.
  if (decoder.StreamCount() <= 0 || decoder.VideoStreamCount() <= 0) {
    LastError = "Not Find Stream data";
    decoder.CloseFile();
    if (OnOpenFailed)
      OnOpenFailed(this, path, NoVideoReason());
    return false;
  }
  task.Status = tsWaiting;
  copySourceProperties(decoder, task);
  // The device brings its defaults; a format chosen before the import stays.
  const std::uint8_t format = task.Format;
  tasks::ApplyDeviceDefaults(task, device);
  task.Format = format;
  // Frame count before thumbnail: MakeThumbnail picks its frame with
  // ThumbnailFrameIndex(task.FrameCount), so the order matters.
  EstimateFrameCount(task);
  MakeThumbnail(task);
  // A failed thumbnail is kept on the task as text, but the import still succeeds and the decoder
  // is closed as on every other path.
  if (!LastError.empty())
    task.ErrorText = LastError;
  decoder.CloseFile();
  return true;
}

// Gathers the first video stream's rate and duration and the container duration, then leaves the
// choice to tarvo::EstimateFrameCount. The task's previous FrameCount comes back when no duration
// is usable.
void TConverter::EstimateFrameCount(TTaskItem &task) {
  TFFDecoder &decoder = Encoder->Decoder;
  TFrameCountFacts facts;
  facts.HasVideo = decoder.VideoStreamCount() > 0;
  if (facts.HasVideo) {
    TVideoStreamInfo video = decoder.GetVideoStreamInfo(-1);
    facts.RateNum = video.FrameRateNum;
    facts.RateDen = video.FrameRateDen;
    facts.StreamDurationUs = video.DurationUs;
  }
  std::int64_t duration = decoder.GetFileStreamInfo().Duration;
  if (duration != NoTimestamp && duration >= 0)
    facts.ContainerDurationUs = duration;
  task.FrameCount = tarvo::EstimateFrameCount(facts, task.FrameCount);
}

// Both failure paths call OnThumbFailed and leave Frame and Thumbnail as they were. On success,
// Frame holds the full picture, Thumbnail holds a copy stretched to ThumbWidth by ThumbHeight, and
// OnThumbReady is called.
void TConverter::MakeThumbnail(TTaskItem &task) {
  TFFDecoder &decoder = Encoder->Decoder;
  if (!CaptureFrame(decoder, ThumbnailFrameIndex(task.FrameCount), SeekForThumbnails)) {
    if (OnThumbFailed)
      OnThumbFailed(this, &task);
    return;
  }
  TBitmap bitmap;
  if (!decoder.CopyToBitmap(bitmap)) {
    LastError = "***CopyToBitmap failed: " + decoder.LastErrorMessage();
    if (OnThumbFailed)
      OnThumbFailed(this, &task);
    return;
  }
  task.Frame = media::PictureFromBitmap(bitmap);
  task.Thumbnail = media::StretchPicture(task.Frame, ThumbWidth, ThumbHeight);
  if (OnThumbReady)
    OnThumbReady(this, &task);
}

} // namespace tarvo
