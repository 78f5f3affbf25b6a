#pragma once
// Decoding stage: packets of one input stream to frames. Once opened, the decoder runs on a
// thread of its own (FFCodecThread), so that decoding overlaps filtering and encoding.

#include "engine/pipeline/FFCodecThread.h"
#include "engine/pipeline/FFPipeline.h"

#include <memory>
#include <string>

namespace tarvo {

class StreamDecoder {
public:
  StreamDecoder() = default;
  StreamDecoder(const StreamDecoder &) = delete;
  StreamDecoder &operator=(const StreamDecoder &) = delete;
  ~StreamDecoder() { close(); }

  // Opens the decoder of the stream; 0 or a negative code with the message in error.
  int open(AVStream *stream, std::string &error);
  void close();
  bool isOpen() const { return context_ != nullptr; }

  // nullptr starts draining. AVERROR(EAGAIN): the packet was not taken, take out frames first.
  int send(const AVPacket *packet);
  // 0 with a frame; AVERROR(EAGAIN) when none is ready (after the end: waits for one);
  // AVERROR_EOF once drained; another error in the place of the frames of a packet that could
  // not be decoded (the next ones follow). A frame the file gave no timestamp follows the one
  // before it.
  int receive(AVFrame *frame);

  AVCodecContext *context() const { return context_; }
  AVStream *stream() const { return stream_; }

private:
  // How long the frame lasts in the stream's time base.
  int64_t lengthOf(const AVFrame *frame) const;

  AVCodecContext *context_ = nullptr;
  AVStream *stream_ = nullptr;
  bool draining_ = false;
  int64_t nextPts_ = AV_NOPTS_VALUE; // where a frame without a timestamp goes
  std::unique_ptr<DecoderThread> thread_;
};

} // namespace tarvo
