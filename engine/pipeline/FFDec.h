#pragma once
// Decoding stage: packets of one input stream to frames.

#include "engine/pipeline/FFPipeline.h"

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

  // nullptr starts draining. AVERROR(EAGAIN): take out frames first.
  int send(const AVPacket *packet);
  // 0 with a frame; AVERROR(EAGAIN) when it needs a packet; AVERROR_EOF once drained. A frame
  // the file gave no timestamp follows the one before it.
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
};

} // namespace tarvo
