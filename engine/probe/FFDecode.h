#pragma once
// Media probe and frame capture.
//
// TCustomDecoder opens a media file (or is attached read-only to a transcoder's input) and
// describes it; TFFDecoder also decodes the pictures of a video stream one after another and
// copies the current one into a bitmap. Sizes and bitmaps are those of the picture as it is
// shown: a stream whose display matrix turns its pictures is described turned upright, as it
// will be converted. Every failure answers false (or the defaults) and leaves
// its message in LastErrorMessage, logged with the decoder as sender. A decoder is used from one
// thread at a time.

#include "engine/binding/FFBase.h"
#include "engine/pipeline/FFBitmap.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// FFmpeg's types stay opaque here: the decoder's users never see an FFmpeg header.
struct AVCodecContext;
struct AVDictionary;
struct AVFormatContext;
struct AVFrame;
struct AVInputFormat;
struct AVPacket;
struct AVRational;
struct AVStream;

namespace tarvo {

class TFormatConverter;
class TInputGuard;
class TIOInterrupt;

// An unknown timestamp (FFmpeg's AV_NOPTS_VALUE).
inline constexpr int64_t NoTimestamp = INT64_MIN;

enum class TStreamKind { Video, Audio };

struct TFileStreamInfo {
  int64_t StartTime = NoTimestamp; // microseconds
  int64_t Duration = -1;           // microseconds
  int32_t BitRate = -1;
  int32_t Year = -1;
  int32_t Track = -1;
  std::string Title, Author, Copyright, Comment, Album, Genre;
};

struct TVideoStreamInfo {
  std::string Language;
  std::string CodecDescription;
  int64_t StartTime = -1; // stream time base
  int64_t StartTimeUs = -1;
  int64_t Duration = -1; // stream time base
  int64_t DurationUs = -1;
  int32_t BitRate = -1;
  int32_t Height = -1;
  int32_t Width = -1;
  float SampleAspectRatio = -1.0f;
  float DisplayAspectRatio = -1.0f;
  int32_t SampleAspectNum = 0, SampleAspectDen = 1;
  int32_t DisplayAspectNum = 0, DisplayAspectDen = 1;
  int32_t PixelFormat = -1;
  int32_t FrameRateNum = 0, FrameRateDen = 1;
};

struct TAudioStreamInfo {
  std::string Language;
  std::string CodecDescription;
  int64_t StartTime = -1;
  int64_t StartTimeUs = -1;
  int64_t Duration = -1;
  int64_t DurationUs = -1;
  int32_t BitRate = -1;
  int32_t Channels = -1;
  int32_t SampleRate = -1;
  int32_t SampleFormat = -1;
};

class TCustomDecoder;
using TBeforeFindStreamInfoEvent = std::function<void(TCustomDecoder *sender, AVFormatContext *)>;

class TCustomDecoder : public TFFBaseComponent {
public:
  explicit TCustomDecoder(std::string logName = "decoder");
  ~TCustomDecoder() override;
  TCustomDecoder(const TCustomDecoder &) = delete;
  TCustomDecoder &operator=(const TCustomDecoder &) = delete;

  // Raises FFmpegException "Library %s not loaded." without the decoder set of libraries.
  bool LoadFile(const std::string &fileName, const std::string &formatName = "");
  virtual void CloseFile();
  // Describes a transcoder's input without owning it: decoding it is refused.
  void Attach(AVFormatContext *context);

  std::string FileInfoText();
  std::string FormatName();
  std::string FormatLongName();
  TFileStreamInfo GetFileStreamInfo();
  TVideoStreamInfo GetVideoStreamInfo(int streamIndex = -1);
  TAudioStreamInfo GetAudioStreamInfo(int streamIndex = -1);

  int64_t FileSize() const { return fileSize_; }
  int StreamCount() const { return streamCount_; }
  int ProgramCount() const { return programCount_; }
  int AudioStreamCount() const { return audioStreamCount_; }
  int VideoStreamCount() const { return videoStreamCount_; }
  int SubtitleStreamCount() const { return subtitleStreamCount_; }
  int FirstAudioStreamIndex() const { return firstAudioStreamIndex_; }
  int FirstVideoStreamIndex() const { return firstVideoStreamIndex_; }
  int FirstSubtitleStreamIndex() const { return firstSubtitleStreamIndex_; }
  const std::string &ForcedFormat() const { return forcedFormat_; }
  const std::string &LastErrorMessage() const { return lastErrorMessage_; }
  const std::string &FileName() const { return fileName_; }
  AVFormatContext *FormatContext() const { return context_; }

  bool TriggerEventInMainThread() const { return triggerEventInMainThread_; }
  void SetTriggerEventInMainThread(bool onMainThread) { triggerEventInMainThread_ = onMainThread; }
  void SetOnBeforeFindStreamInfo(TBeforeFindStreamInfoEvent event) {
    onBeforeFindStreamInfo_ = std::move(event);
  }

  // Options applied when a file is opened: format (demuxer), codec and scaler ("sws_flags").
  void SetFormatOption(const std::string &name, const std::string &value);
  void SetCodecOption(const std::string &name, const std::string &value);
  void SetScalerOption(const std::string &name, const std::string &value);

protected:
  // Sets LastErrorMessage and logs it.
  void Fail(TLogLevel level, const std::string &message);
  bool FileOpen(TLogLevel level = llWarning);
  // The stream of the kind asked for (index -1: the first one), or -1 after setting the error.
  int SelectStream(int streamIndex, TStreamKind kind);
  bool Owned() const { return owned_; }
  std::string CodecDescription(const AVStream *stream) const;
  std::string StreamInfoLine(unsigned index) const;
  virtual void AfterOpen() {}
  AVDictionary *CodecOptions() const { return codecOptions_; }
  AVDictionary *ScalerOptions() const { return scalerOptions_; }
  TIOInterrupt &ReadInterrupt() { return *readInterrupt_; }

private:
  void RefreshCounts();
  void ResetCounts();
  void NotifyBeforeFindStreamInfo();
  bool OpenInput(const std::string &fileName, const AVInputFormat *inputFormat);
  bool FindStreamInfo();
  bool IsReadableKind(const std::string &fileName);
  std::string OpenErrorText(int code) const;

  AVFormatContext *context_ = nullptr;
  bool owned_ = false;
  std::string fileName_;
  std::string forcedFormat_;
  std::string lastErrorMessage_;
  bool triggerEventInMainThread_ = true;
  TBeforeFindStreamInfoEvent onBeforeFindStreamInfo_;
  AVDictionary *formatOptions_ = nullptr;
  AVDictionary *codecOptions_ = nullptr;
  AVDictionary *scalerOptions_ = nullptr;
  std::unique_ptr<TIOInterrupt> readInterrupt_;
  std::unique_ptr<TInputGuard> inputGuard_;

  int64_t fileSize_ = -1;
  int streamCount_ = -1, programCount_ = -1;
  int audioStreamCount_ = -1, videoStreamCount_ = -1, subtitleStreamCount_ = -1;
  int firstAudioStreamIndex_ = -1, firstVideoStreamIndex_ = -1, firstSubtitleStreamIndex_ = -1;
};

class TFFDecoder : public TCustomDecoder {
public:
  explicit TFFDecoder(std::string logName = "decoder");
  ~TFFDecoder() override;

  void CloseFile() override;
  // Decodes the next picture of the video stream (-1: the stream decoded so far, else the first
  // video stream). A still image answers its picture again on every call; past the last picture
  // the decoder is drained, then every call answers false with "stream eof reached.".
  bool Decode(int streamIndex = -1);
  // Puts the current picture into bitmap; on failure bitmap is black at the picture's size.
  bool CopyToBitmap(TBitmap &bitmap);

  TFormatConverter &Converter() { return *converter_; }
  const AVFrame *Picture() const { return picture_; }
  int64_t PicturePTS() const { return picturePts_; } // microseconds, NoTimestamp unknown
  bool PictureKeyFrame() const;
  AVRational FrameRate() const;

protected:
  void AfterOpen() override;

private:
  bool SelectDecodeStream(int streamIndex);
  bool OpenVideoDecoder();
  void CloseVideoDecoder();
  // One step of the decode loop: 1 picture ready, 0 go on, -1 stop (message set).
  int ReceivePicture();
  int ReadAndSend();
  void StorePicture();
  void ResetPictureState();

  std::unique_ptr<TFormatConverter> converter_;
  AVCodecContext *codec_ = nullptr;
  int streamIndex_ = -1;
  int frameRateNum_ = 0, frameRateDen_ = 1;
  AVFrame *picture_ = nullptr;
  AVFrame *received_ = nullptr;
  AVPacket *packet_ = nullptr;
  bool pictureReady_ = false;
  bool endSeen_ = false;
  bool flushFinished_ = false;
  int64_t picturePts_ = NoTimestamp;
  int64_t previousPts_[2] = {NoTimestamp, NoTimestamp};
};

} // namespace tarvo
