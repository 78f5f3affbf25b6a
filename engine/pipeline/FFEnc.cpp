/*
 * Wraps one encoder: create() allocates the context, the caller fills it, open() starts an
 * EncoderThread, and send() and receive() go through that thread.
 */
#include "engine/pipeline/FFEnc.h"

namespace tarvo {

int StreamEncoder::create(const AVCodec *codec) {
  close();
  codec_ = codec;
  context_ = ff::avcodec_alloc_context3(codec);
  return context_ ? 0 : AVERROR(ENOMEM);
}

int StreamEncoder::open(AVDictionary **options) {
  const int ret = ff::avcodec_open2(context_, codec_, options);
  open_ = ret >= 0;
  if (open_)
    thread_ = std::make_unique<EncoderThread>(
        context_, CodecQueues{kQueueDepth, 0, true, context_->codec_type != AVMEDIA_TYPE_AUDIO});
  return ret;
}

void StreamEncoder::close() {
  // The thread goes first because it owns the context until it is joined.
  thread_.reset();
  if (context_) {
    ff::av_freep(&context_->stats_in); // a second pass's statistics, handed in by the pipeline
    ff::avcodec_free_context(&context_);
  }
  open_ = false;
  draining_ = false;
}

int StreamEncoder::send(const AVFrame *frame) {
  // A second end never reaches the thread; it answers AVERROR_EOF.
  if (!frame) {
    if (draining_)
      return AVERROR_EOF;
    draining_ = true;
  }
  return thread_->send(frame);
}

int StreamEncoder::receive(AVPacket *packet) {
  return thread_->receive(packet, &stats_);
}

int StreamEncoder::fixedFrameSize() const {
  if (!context_ || context_->codec_type != AVMEDIA_TYPE_AUDIO)
    return 0;
  if (codec_->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE)
    return 0;
  return context_->frame_size;
}

} // namespace tarvo
