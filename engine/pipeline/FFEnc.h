#pragma once
// Encoding stage: frames of one output stream to packets.

#include "engine/pipeline/FFPipeline.h"

#include <string>

namespace tarvo {

class StreamEncoder {
public:
  StreamEncoder() = default;
  StreamEncoder(const StreamEncoder &) = delete;
  StreamEncoder &operator=(const StreamEncoder &) = delete;
  ~StreamEncoder() { close(); }

  // Allocates the context; the caller fills its parameters, then calls open().
  int create(const AVCodec *codec);
  // Opens with the codec options (entries used are removed from the dictionary).
  int open(AVDictionary **options);
  void close();
  bool isOpen() const { return open_; }

  // nullptr starts draining.
  int send(const AVFrame *frame);
  // 0 with a packet; AVERROR(EAGAIN) when it needs a frame; AVERROR_EOF once drained.
  int receive(AVPacket *packet);

  AVCodecContext *context() const { return context_; }
  const AVCodec *codec() const { return codec_; }
  bool draining() const { return draining_; }
  // Samples per frame the encoder needs, 0 when it takes any size.
  int fixedFrameSize() const;

private:
  AVCodecContext *context_ = nullptr;
  const AVCodec *codec_ = nullptr;
  bool open_ = false;
  bool draining_ = false;
};

} // namespace tarvo
