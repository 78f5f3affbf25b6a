#pragma once
// Encoding stage: frames of one output stream to packets. Once opened, the encoder runs on a
// thread of its own (FFCodecThread): send() and receive() hand frames and packets over.

#include "engine/pipeline/FFCodecThread.h"
#include "engine/pipeline/FFPipeline.h"

#include <memory>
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
  // Opens with the codec options (entries used are removed from the dictionary) and starts the
  // encoding thread; from then on only fields fixed at opening may be read from the context.
  int open(AVDictionary **options);
  void close();
  bool isOpen() const { return open_; }

  // nullptr starts draining.
  int send(const AVFrame *frame);
  // 0 with a packet; AVERROR(EAGAIN) when none is ready yet (after the end: waits for one);
  // AVERROR_EOF once drained.
  int receive(AVPacket *packet);
  // The encoder's pass statistics after the packet last received, empty without.
  const std::string &stats() const { return stats_; }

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
  std::string stats_;
  // Frames ahead of the encoder: enough to keep it busy while the next ones are filtered, few
  // enough that the frames held cost little memory.
  static constexpr size_t kQueueDepth = 1;
  std::unique_ptr<EncoderThread> thread_;
};

} // namespace tarvo
