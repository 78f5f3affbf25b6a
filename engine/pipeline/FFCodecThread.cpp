/*
 * Drives an FFmpeg codec, either frames to packets or packets to frames, on a worker thread of its
 * own or inline on the caller's thread. send() queues a new reference to each input, and run()
 * hands it to code(), which feeds the codec and drains every result through publish(). receive()
 * then returns the results to the caller. lock_ guards both queues together with stopping_,
 * ending_, drained_ and error_, and changed_ is notified after each change. A null input starts
 * the drain, and AVERROR_EOF from the codec sets drained_.
 */
#include "engine/pipeline/FFCodecThread.h"

namespace tarvo {

namespace {

// These overloads let one template body serve both the frame and the packet direction.
AVFrame *newReference(const AVFrame *frame) {
  return ff::av_frame_clone(frame);
}
AVPacket *newReference(const AVPacket *packet) {
  return ff::av_packet_clone(packet);
}
void release(AVFrame *&frame) {
  ff::av_frame_free(&frame);
}
void release(AVPacket *&packet) {
  ff::av_packet_free(&packet);
}
void allocate(AVFrame *&frame) {
  frame = ff::av_frame_alloc();
}
void allocate(AVPacket *&packet) {
  packet = ff::av_packet_alloc();
}
// As the codec's own receive does, the caller may pass a used item.
void moveInto(AVFrame *to, AVFrame *from) {
  ff::av_frame_unref(to);
  ff::av_frame_move_ref(to, from);
}
void moveInto(AVPacket *to, AVPacket *from) {
  ff::av_packet_unref(to);
  ff::av_packet_move_ref(to, from);
}
int codecSend(AVCodecContext *context, const AVFrame *frame) {
  return ff::avcodec_send_frame(context, frame);
}
int codecSend(AVCodecContext *context, const AVPacket *packet) {
  return ff::avcodec_send_packet(context, packet);
}
int codecReceive(AVCodecContext *context, AVPacket *packet) {
  return ff::avcodec_receive_packet(context, packet);
}
int codecReceive(AVCodecContext *context, AVFrame *frame) {
  return ff::avcodec_receive_frame(context, frame);
}

} // namespace

// The worker starts only with ownThread; otherwise send() codes on the caller's thread through
// codeHere().
template <typename Input, typename Output>
CodecThread<Input, Output>::CodecThread(AVCodecContext *context, CodecQueues queues)
    : context_(context), queues_(queues) {
  if (queues_.ownThread)
    thread_ = std::thread(&CodecThread::run, this);
}

// stopping_ is set under the lock so the waiting worker sees it. The worker quits even with inputs
// pending, and those inputs and any unread results are freed here after the join.
template <typename Input, typename Output> CodecThread<Input, Output>::~CodecThread() {
  {
    std::lock_guard lock(lock_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable())
    thread_.join();
  for (Input *item : inputs_)
    release(item);
  for (Result &result : outputs_)
    if (result.item)
      release(result.item);
}

template <typename Input, typename Output> void CodecThread<Input, Output>::run() {
  std::unique_lock lock(lock_);
  for (;;) {
    // The worker also waits for room among the results, so a slow reader holds the codec back.
    changed_.wait(lock, [this] { return stopping_ || (!inputs_.empty() && !outputsFull()); });
    if (stopping_)
      return;
    Input *item = inputs_.front();
    inputs_.pop_front();
    // Whether to skip is decided under the lock. After an error that ends the stream, queued
    // inputs are still released but never coded.
    const bool failed = queues_.errorsEndTheStream && error_ < 0;
    lock.unlock();
    changed_.notify_all(); // room in the queue
    if (!failed)
      code(item);
    // A null item is the end marker and owns nothing.
    if (item)
      release(item);
    lock.lock();
  }
}

template <typename Input, typename Output>
void CodecThread<Input, Output>::code(const Input *item) {
  // Sends once, then receives until the codec reports EAGAIN, EOF or an error. The final code goes
  // to publish(), which ignores EAGAIN and turns EOF into drained_; a failed send ends up there as
  // well.
  int ret = codecSend(context_, item);
  while (ret >= 0) {
    Result result{nullptr, 0, {}};
    // A fresh item is allocated for each receive because every result is queued with an item of
    // its own.
    allocate(result.item);
    if (!result.item) {
      ret = AVERROR(ENOMEM);
      break;
    }
    ret = codecReceive(context_, result.item);
    if (ret < 0) {
      release(result.item);
      break;
    }
    if (context_->stats_out)
      result.stats = context_->stats_out;
    publish(0, &result);
  }
  publish(ret, nullptr);
}

// A result is queued and EOF sets drained_. Any other error except EAGAIN is either queued as an
// item-less result, or, with errorsEndTheStream, kept in error_; only the first such error is
// kept.
template <typename Input, typename Output>
void CodecThread<Input, Output>::publish(int code, Result *result) {
  {
    std::lock_guard lock(lock_);
    if (result)
      outputs_.push_back(std::move(*result));
    else if (code == AVERROR_EOF)
      drained_ = true;
    else if (code < 0 && code != AVERROR(EAGAIN) && !queues_.errorsEndTheStream)
      outputs_.push_back({nullptr, code, {}});
    else if (code < 0 && code != AVERROR(EAGAIN) && error_ == 0)
      error_ = code;
  }
  changed_.notify_all();
}

// The caller keeps its item, since only a new reference is queued; null means end of stream. When
// results are bounded, a wake-up caused by waiting results returns EAGAIN while the inputs are
// still full. The caller can then receive, so neither side waits on the other forever.
template <typename Input, typename Output> int CodecThread<Input, Output>::send(const Input *item) {
  if (!queues_.ownThread)
    return codeHere(item);
  Input *copy = nullptr;
  if (item && !(copy = newReference(item)))
    return AVERROR(ENOMEM);
  {
    std::unique_lock lock(lock_);
    // with a bound on the results, a full input queue can wait for the worker to take them
    changed_.wait(lock, [this] {
      return inputs_.size() < queues_.inputs || error_ < 0 ||
             (queues_.outputs > 0 && !outputs_.empty());
    });
    if (error_ < 0 || inputs_.size() >= queues_.inputs) {
      if (copy)
        release(copy);
      return error_ < 0 ? error_ : AVERROR(EAGAIN);
    }
    inputs_.push_back(copy);
    // Once set, ending_ stays set.
    ending_ = ending_ || !item;
  }
  changed_.notify_all();
  return 0;
}

// With errorsEndTheStream the stored error is returned; otherwise this returns 0 and errors come
// back through receive().
template <typename Input, typename Output>
int CodecThread<Input, Output>::codeHere(const Input *item) {
  if (queues_.errorsEndTheStream && error_ < 0)
    return error_;
  ending_ = ending_ || !item;
  code(item);
  return queues_.errorsEndTheStream ? error_ : 0;
}

template <typename Input, typename Output>
int CodecThread<Input, Output>::receive(Output *result, std::string *stats) {
  std::unique_lock lock(lock_);
  if (ending_)
    changed_.wait(lock, [this] { return !outputs_.empty() || drained_ || error_ < 0; });
  if (outputs_.empty())
    return error_ < 0 ? error_ : drained_ ? AVERROR_EOF : AVERROR(EAGAIN);
  Result next = std::move(outputs_.front());
  outputs_.pop_front();
  lock.unlock();
  changed_.notify_all(); // room for the codec's results
  if (!next.item)
    return next.error;
  moveInto(result, next.item);
  release(next.item);
  if (stats)
    *stats = std::move(next.stats);
  return 0;
}

// The two instantiations are the encoder (frames in) and the decoder (packets in).
template class CodecThread<AVFrame, AVPacket>;
template class CodecThread<AVPacket, AVFrame>;

} // namespace tarvo
