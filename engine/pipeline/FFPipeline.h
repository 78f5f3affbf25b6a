#pragma once
// The transcoding pipeline of one task, one stage per file:
//
//   InputFile (FFDemux)   packets of one input file, timestamps shifted by the input's offset
//     -> StreamDecoder (FFDec)     packets to frames, drained at the input's end
//     -> FilterChain (FFFilter)    frames to frames in the encoder's size and format; rebuilt
//                                  when a frame's size or format changes in mid-stream
//     -> FrameSync (FFSync)        video frames to the output frame rate (dup/drop)
//     -> StreamEncoder (FFEnc)     frames to packets
//     -> OutputFile (FFMux)        packets to the file, trailer at the end
//
// The task's worker thread drives every stage in turn (TCustomFFmpeg::transcodeStep); each
// decoder and each encoder runs on a thread of its own (FFCodecThread), so that decoding,
// filtering and encoding overlap. Stage functions answer FFmpeg codes: 0 for success,
// AVERROR(EAGAIN) when the stage needs more input before it can give output, AVERROR_EOF when it
// is drained, any other negative value for an error. Shared between threads: IoWatch (below) and
// the codecs' queues.

#include "engine/binding/FFApi.h"
#include "engine/binding/FFLogLevel.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace tarvo {

// Bounds one direction of blocking I/O. The worker sets the start time before each blocking
// call; FFmpeg's interrupt callback (on the worker) and the controlling thread (stop request)
// read it. Times are av_gettime_relative() microseconds.
struct IoWatch {
  static constexpr int64_t kIdle = INT64_MAX;
  std::atomic<int64_t> startUs{kIdle};
  int timeoutMs = 30000;
  const char *direction = "reading"; // "reading" or "writing", for the log line
  const std::atomic<bool> *stopRequest = nullptr;
  // Cleared while the trailer is written after a stop, so the file is still closed properly.
  std::atomic<bool> honourStop{true};
  std::string owner; // log name of the task

  void begin() { startUs = ff::av_gettime_relative(); }
  void end() { startUs = kIdle; }
  // FFmpeg's interrupt callback: 1 aborts the blocking operation.
  static int interrupt(void *opaque);
};

// Microseconds as FFmpeg's time base.
inline constexpr AVRational kMicroseconds{1, AV_TIME_BASE};

} // namespace tarvo

namespace tarvo {

// One line of the pipeline's log under the name of the object that writes it ("task#2 out#0:v").
void pipeLog(TLogLevel level, const std::string &who, const std::string &text);

// A log source that is only a name.
class NamedLogSource : public TLogSource {
public:
  explicit NamedLogSource(std::string name = "") : name_(std::move(name)) {}
  std::string LogName() const override { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

private:
  std::string name_;
};

} // namespace tarvo
