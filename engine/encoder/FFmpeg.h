#pragma once
// One conversion task: one or more inputs, one output, converted in one run on the task's
// worker thread (or on the caller's). See FFPipeline.h for the stages.
//
// Threads: the controlling (host) thread sets the task up, starts, pauses and stops it; the run
// and every notification except termination of a task that never ran happen on the worker.
// Fields marked "worker" are touched by the run only; the task's state and outcome are guarded by
// stateLock_, so they can be read from any thread.

#include "engine/binding/FFBase.h"
#include "engine/encoder/FFRecords.h"
#include "engine/options/FFmpegOpt.h"
#include "engine/pipeline/FFDec.h"
#include "engine/pipeline/FFDemux.h"
#include "engine/pipeline/FFEnc.h"
#include "engine/pipeline/FFFilter.h"
#include "engine/pipeline/FFFormatConverter.h"
#include "engine/pipeline/FFHookModule.h"
#include "engine/pipeline/FFMux.h"
#include "engine/pipeline/FFSync.h"
#include "engine/probe/FFDecode.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tarvo {

// The final report's warning; a run that encoded nothing fails with it.
extern const char *const kNothingEncoded;

// Values of one progress report (TProgressInfo without the task index).
struct TProgressData {
  int FileIndex = 0;
  int64_t TotalDuration = -1;
  int64_t CurrentDuration = 0;
  int64_t CurrentSize = 0;
  float BitRate = 0;
  float Quality = -1;
  int FPS = 0;
  int FrameNumber = 0;
};

// Hook callbacks of one task (Part of the host contract; set by the encoder component).
struct TTaskHooks {
  // Video hooks get the frame as a bitmap through the task's converters and answer through the
  // Update and StopHook fields; a hook that stops is switched off for the rest of the run.
  std::function<void(THookInfo &)> videoInput, videoOutput;
  std::function<void(TFrameHookInfo &)> frameInput, frameOutput;
  std::function<void(int64_t pts, uint8_t *samples, int size, int rate, int channels, int format)>
      audio;
};

struct InputStream {
  int file = 0;
  AVStream *stream = nullptr;
  StreamDecoder decoder;
  std::vector<int> outputs; // output streams it feeds
  int64_t framesDecoded = 0;
};

// Options of one output stream, resolved from the option context when the stream is created.
struct StreamSettings {
  std::string codec; // encoder name, "copy", or empty for the muxer's default
  std::string tag, frameSize, frameRate, aspect, pixelFormat, filters;
  std::string upright; // video: the filters that turn the source's pictures upright, before filters
  int sampleRate = 0, channels = 0;
  int64_t maxFrames = INT64_MAX; // -frames, -vframes, -aframes
  int pass = 0;
  std::string passLogFile;
  TOptionDict codecOptions;
};

// The video frame that came out of the filters last, encoded or dropped: the sync stage may
// show it again.
struct LastVideoFrame {
  AVFrame *frame = ff::av_frame_alloc();
  int64_t ptsUs = AV_NOPTS_VALUE; // its time before the encoder's timestamps replaced it
  bool shown = false;             // handed to the output hooks and the encoder once

  LastVideoFrame() = default;
  LastVideoFrame(const LastVideoFrame &) = delete;
  LastVideoFrame &operator=(const LastVideoFrame &) = delete;
  ~LastVideoFrame() { ff::av_frame_free(&frame); }
  bool held() const { return frame && frame->buf[0]; }
  // Takes the content of next (left blank) in place of the frame held.
  void takeFrom(AVFrame *next) {
    ff::av_frame_unref(frame);
    ptsUs = next->pts;
    ff::av_frame_move_ref(frame, next);
    shown = false;
  }
};

struct OutputStream {
  int index = 0;
  StreamSettings settings;
  AVMediaType type = AVMEDIA_TYPE_UNKNOWN;
  std::vector<int> sources; // input stream per input file (one unless joined)
  bool copy = false;
  AVStream *stream = nullptr;
  StreamEncoder encoder;
  FilterChain filter;
  FrameSync sync;
  LastVideoFrame last;
  std::string codecName;
  int64_t nextAudioPts = 0;
  int frames = 0;
  bool finished = false;
  int64_t positionUs = AV_NOPTS_VALUE; // end of the last packet written
  int64_t copyStartUs = AV_NOPTS_VALUE;
  int64_t firstPtsUs = AV_NOPTS_VALUE; // of the first frame or packet, for -t
  float quality = -1;
  FILE *passLog = nullptr;
  std::string logName;
};

class TCustomFFmpeg : public TCustomFFmpegOpt {
public:
  explicit TCustomFFmpeg(std::string logName = "task");
  ~TCustomFFmpeg() override;

  std::string LogName() const override { return logName_; }

  // Set-up (controlling thread), after the file's options were parsed into Options().
  int AddInput(const std::string &fileName);
  int SetOutput(const std::string &fileName, bool join);

  // Run control.
  void Start(bool threaded, TThreadPriority priority = TThreadPriority::Normal);
  void Stop(bool wait);
  void Pause();
  void Resume();

  bool Running() const;
  bool Terminated() const;
  bool Finished() const;
  bool ExceptionRaised() const;
  std::string ExceptionMsg() const;
  // Takes a task that never ran out of the queue: it ends without a termination notice.
  void Withdraw();
  int64_t TotalDuration() const { return totalDurationUs_; }
  int64_t ProgressIntervalUs = 500000;
  int ReadTimeout = TFFBaseComponent::DefaultTimeoutMs;
  int WriteTimeout = TFFBaseComponent::DefaultTimeoutMs;

  // Set-up of a task opened only when it starts: called on the run's thread just before the run,
  // it opens the inputs and the output and raises when it cannot. What it opened is let go as
  // soon as the run ends, so a finished task holds nothing either.
  std::function<void()> OpenAtStart;

  // Notifications to the owner.
  std::function<void(AVFormatContext *)> OnBeforeFindStreamInfo;
  std::function<void(const TProgressData &)> OnProgress;
  // Exactly once per task, on the thread that ends it.
  std::function<void()> OnTerminated;
  TTaskHooks Hooks;
  // Frames must be decoded for a preview; images go to OnPreview at most every
  // PreviewIntervalUs (the bitmap may be the one the output video hook drew on).
  std::atomic<bool> Preview{false};
  std::function<void(TBitmap &bitmap, int frameNumber, int64_t pts)> OnPreview;
  int64_t PreviewIntervalUs = 100000;
  // Microseconds for the progress and preview intervals and the frame rate; empty: the system's
  // monotonic clock (tests give a clock of their own).
  std::function<int64_t()> Clock;
  // Bits per pixel of the bitmaps handed to the video hooks; raises "Invalid BitsPixel %d".
  void SetVideoHookBitsPixel(int bitsPixel);

protected:
  int InputFileCount() const override { return static_cast<int>(inputs_.size()); }
  AVFormatContext *InputFile(int index) const override;
  int AddVideoHookModule(const std::string &args) override;
  // The run: set-up, loop, flush, trailer, final report. Raises FFmpegException.
  void Run();

private:
  struct OptionUse;
  // set-up
  int selectStreams(bool firstInputOnly);
  int addOutputStream(int inputStream);
  void resolveStreamSettings(OutputStream &out);
  int chooseEncoder(OutputStream &out);
  int prepareJoin();
  void takeDownOutput();
  int inputStreamIndex(int file, int stream) const;
  int streamIndexOf(const InputStream &in) const;
  // run start
  void transcodeInit();
  void refuseCopyWithHooks(const OutputStream &out);
  void setupCopy(OutputStream &out);
  int openEncoder(OutputStream &out, OptionUse &use);
  int configureVideoEncoder(OutputStream &out, AVCodecContext *enc, const AVStream *source);
  int configureAudioEncoder(OutputStream &out, AVCodecContext *enc, const AVStream *source);
  static void bindRealVideoRate(AVCodecContext *enc);
  VideoSync chooseVideoSync(const OutputStream &out) const;
  void setupFilter(OutputStream &out);
  int openPassLog(OutputStream &out, AVDictionary **options);
  void logStreamMapping();
  // the loop
  int transcodeStep();
  int chooseInput() const;
  bool anyOutputWanted() const;
  void processPacket(int file, AVPacket *packet);
  void decodeStream(InputStream &in, const AVPacket *packet);
  void takeDecodedFrames(InputStream &in);
  void decodingError(const InputStream &in, int code);
  void sendToOutputs(InputStream &in, AVFrame *frame);
  void filterAndEncode(OutputStream &out);
  bool recordingReached(OutputStream &out, int64_t ptsUs) const;
  double frameLength(const OutputStream &out, const AVFrame *frame) const;
  void encodeVideo(OutputStream &out, AVFrame *frame);
  void encodeCopies(OutputStream &out, LastVideoFrame &last, int copies);
  void encodeAudio(OutputStream &out, AVFrame *frame);
  void encodeFrame(OutputStream &out, const AVFrame *frame);
  void writePackets(OutputStream &out);
  void writePacket(OutputStream &out, AVPacket *packet);
  void writeCopiedPacket(OutputStream &out, const tarvo::InputFile &input, AVPacket *packet);
  void finishOutput(OutputStream &out);
  void drainFilter(OutputStream &out, bool lastInput);
  void endOfInput(int file);
  int64_t reachedUs(const OutputStream &out) const;
  void advanceJoin();
  void flushAll();
  // Fails the run when what was read is not the whole of a source.
  void refuseDamagedSource(const tarvo::InputFile &input);
  void closeCodecs();
  void releaseRunResources();
  // Lets the inputs, the output and their streams go (a task opened at its start, after its run).
  void releaseSetup();
  // hooks
  void preprocessInputFrame(InputStream &in, AVFrame *frame);
  void postprocessOutputFrame(OutputStream &out, AVFrame *frame, int64_t ptsUs);
  void callAudioHook(AVFrame *frame);
  void callFrameHook(const std::function<void(TFrameHookInfo &)> &hook, AVFrame *frame,
                     int frameNumber, int64_t pts);
  bool callVideoHook(TFormatConverter &converter, std::function<void(THookInfo &)> &hook,
                     AVFrame *frame, int frameNumber, int64_t pts);
  void preview(AVFrame *frame, int frameNumber, int64_t pts, bool bitmapReusable);
  // progress
  bool reportDue(bool final);
  TProgressData progressData(bool final, std::string &videoPart) const;
  void settleProgress(bool final, TProgressData &data) const;
  void report(bool final);
  void writeProgressOutput(bool final, const TProgressData &data, int dup, int drop);
  void logSummary(int64_t totalSize);
  // worker
  void workerMain(TThreadPriority priority);
  void runAndTerminate();
  void recordException(const std::string &message);
  // Moves the task to its end; answers false when it had already ended (the notice went out).
  bool endOnce();
  void waitWhilePaused();
  [[noreturn]] void raise(const std::string &message) { RaiseError(message); }
  int64_t now() const { return Clock ? Clock() : ff::av_gettime_relative(); }

  const std::string logName_;
  std::vector<std::unique_ptr<tarvo::InputFile>> inputs_;
  std::vector<std::unique_ptr<InputStream>> inputStreams_;
  std::unique_ptr<OutputFile> output_;
  std::vector<std::unique_ptr<OutputStream>> outputStreams_;
  TOptionsContext outputOptions_; // the output's options, kept for its streams
  int64_t recordingUs_ = INT64_MAX;
  int64_t outputStartUs_ = 0; // -ss among the output's options: what comes before is dropped

  // State shared with the controlling thread. The life of the task moves only forward, under
  // stateLock_: whoever moves it to Terminated sends the one notice.
  enum class TLife { Configured, Running, Terminated };
  mutable std::mutex stateLock_;
  std::condition_variable stateChanged_; // pause lifted, stop requested, run ended
  TLife life_ = TLife::Configured;
  bool finished_ = false, exceptionRaised_ = false;
  std::string exceptionMsg_;
  std::thread::id runThread_; // the thread of a run in progress
  std::thread worker_;        // set with life_, taken by the thread that joins it
  // Read by the run and by FFmpeg's interrupt callbacks without the lock.
  std::atomic<bool> stopRequest_{false};
  std::atomic<bool> paused_{false};

  // worker
  bool join_ = false;
  int currentFile_ = 0;
  int64_t longestInputUs_ = -1;
  int64_t totalDurationUs_ = -1;
  int64_t startTimeUs_ = 0;
  int64_t lastReportUs_ = AV_NOPTS_VALUE;
  mutable int64_t reportedUs_ = 0; // the furthest output time reported so far
  int64_t lastPreviewUs_ = AV_NOPTS_VALUE;
  bool dupDropLogged_ = false;
  int64_t videoBytes_ = 0, audioBytes_ = 0, subtitleBytes_ = 0;
  AVFrame *frame_ = nullptr;
  AVFrame *filtered_ = nullptr;
  AVPacket *packet_ = nullptr;  // read from an input: may wait for room at its decoder while
  AVPacket *encoded_ = nullptr; // packets from the encoders are written
  TFormatConverter inputConverter_, outputConverter_;
  HookModuleChain hookModules_;
};

class TFFmpeg : public TCustomFFmpeg {
public:
  using TCustomFFmpeg::TCustomFFmpeg;
  ~TFFmpeg() override { Decoders.clear(); }

  // One decoder per input, attached to the opened input, so the file's information can be read
  // without opening it again (decoding through it is refused).
  std::vector<std::unique_ptr<TFFDecoder>> Decoders;
  AVFormatContext *InputContext(int index) const { return InputFile(index); }
  // Run's thread: the step at which OpenAtStart failed.
  TSetupFailure SetupFailure = TSetupFailure::None;
};

} // namespace tarvo
