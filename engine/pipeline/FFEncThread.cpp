/*
 * Runs one encoder on its own thread. send() queues frame copies up to depth_, and run() takes
 * them one at a time. encode() publishes each packet with its statistics, or the outcome, into
 * packets_, drained_ or error_, which receive() reads back. All shared state changes under lock_,
 * and each change wakes changed_.
 */
#include "engine/pipeline/FFEncThread.h"

namespace tarvo {

EncoderThread::EncoderThread(AVCodecContext *context, size_t depth)
    : context_(context), depth_(depth), thread_(&EncoderThread::run, this) {}

EncoderThread::~EncoderThread() {
  {
    std::lock_guard lock(lock_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
  for (AVFrame *frame : frames_)
    ff::av_frame_free(&frame);
  for (Encoded &encoded : packets_)
    ff::av_packet_free(&encoded.packet);
}

void EncoderThread::run() {
  std::unique_lock lock(lock_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !frames_.empty(); });
    if (stopping_)
      return;
    AVFrame *frame = frames_.front();
    frames_.pop_front();
    // After an error, each frame left, the end included, is freed unencoded. drained_ then never
    // comes, and receive() answers the error.
    const bool failed = error_ < 0;
    lock.unlock();
    changed_.notify_all(); // room in the queue
    if (!failed)
      encode(frame);
    ff::av_frame_free(&frame);
    lock.lock();
  }
}

void EncoderThread::encode(AVFrame *frame) {
  int ret = ff::avcodec_send_frame(context_, frame);
  // A null frame puts the codec into draining. The loop stops at AVERROR(EAGAIN), which publish()
  // ignores, or at AVERROR_EOF, which marks the encoder drained.
  while (ret >= 0) {
    Encoded encoded{ff::av_packet_alloc(), {}};
    if (!encoded.packet) {
      ret = AVERROR(ENOMEM);
      break;
    }
    ret = ff::avcodec_receive_packet(context_, encoded.packet);
    if (ret < 0) {
      ff::av_packet_free(&encoded.packet);
      break;
    }
    if (context_->stats_out)
      encoded.stats = context_->stats_out;
    publish(0, &encoded);
  }
  publish(ret, nullptr);
}

void EncoderThread::publish(int result, Encoded *encoded) {
  {
    std::lock_guard lock(lock_);
    if (encoded)
      packets_.push_back(std::move(*encoded));
    else if (result == AVERROR_EOF)
      drained_ = true;
    else if (result < 0 && result != AVERROR(EAGAIN) && error_ == 0)
      error_ = result;
  }
  changed_.notify_all();
}

int EncoderThread::send(const AVFrame *frame) {
  AVFrame *copy = nullptr;
  if (frame && !(copy = ff::av_frame_clone(frame)))
    return AVERROR(ENOMEM);
  {
    std::unique_lock lock(lock_);
    // Waits only while the queue holds depth_ frames; a copy made before an error is freed here.
    changed_.wait(lock, [this] { return frames_.size() < depth_ || error_ < 0; });
    if (error_ < 0) {
      ff::av_frame_free(&copy);
      return error_;
    }
    frames_.push_back(copy);
    ending_ = ending_ || !frame;
  }
  changed_.notify_all();
  return 0;
}

int EncoderThread::receive(AVPacket *packet, std::string &stats) {
  std::unique_lock lock(lock_);
  // Before the end it never waits; afterwards it waits for a packet, the drain or an error.
  if (ending_)
    changed_.wait(lock, [this] { return !packets_.empty() || drained_ || error_ < 0; });
  // Packets queued before an error are still handed out before the error is.
  if (packets_.empty())
    return error_ < 0 ? error_ : drained_ ? AVERROR_EOF : AVERROR(EAGAIN);
  Encoded next = std::move(packets_.front());
  packets_.pop_front();
  lock.unlock();
  ff::av_packet_unref(packet); // as the codec's own receive does: the caller may pass a used one
  ff::av_packet_move_ref(packet, next.packet);
  ff::av_packet_free(&next.packet);
  stats = std::move(next.stats);
  return 0;
}

} // namespace tarvo
