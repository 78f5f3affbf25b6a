#pragma once
// An opened codec run on a thread of its own, so that coding overlaps the stages before and after
// it: an encoder takes frames and gives packets, a decoder takes packets and gives frames. The
// task's worker hands items in and takes results out; it waits only while the input queue is full
// and, once it has sent the end, for the last results. A codec without a thread of its own
// (CodecQueues::ownThread false) codes each item inside send() on the worker's thread.
//
// Threads: the codec context belongs to the coding thread from construction to destruction (the
// worker may still read fields fixed at opening, such as the time base). inputs_ and ending_ are
// written by the worker, outputs_, drained_ and error_ by the coding thread (the worker takes
// outputs off the front), stopping_ by the destructor; all of them under lock_. Without a thread
// of its own the worker is the coding thread.

#include "engine/pipeline/FFPipeline.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace tarvo {

// How a coding thread queues and what an error means.
struct CodecQueues {
  size_t inputs = 1;  // items that may wait for the codec before send() waits
  size_t outputs = 0; // results that may wait for the worker before the codec waits; 0: any
  // An encoder that fails once refuses what follows; a decoder reports the error in its place
  // among the frames and goes on with the next packet.
  bool errorsEndTheStream = true;
  // False: the codec works inside send(), on the caller's thread. For codecs whose work per item
  // is smaller than what handing it to another thread costs (audio).
  bool ownThread = true;
};

template <typename Input, typename Output> class CodecThread {
public:
  CodecThread(AVCodecContext *context, CodecQueues queues);
  CodecThread(const CodecThread &) = delete;
  CodecThread &operator=(const CodecThread &) = delete;
  // Returns once the item being coded is done; items still waiting are dropped.
  ~CodecThread();

  // Queues a new reference to the item, or the end for nullptr; answers 0, AVERROR(EAGAIN) when
  // the input queue is full while results wait (take them, then send again), or the error an
  // encoder met with an earlier item.
  int send(const Input *item);
  // 0 with a result and, for an encoder, its pass statistics as they were after it (empty
  // without); AVERROR(EAGAIN) when none is ready (after the end: waits for one); AVERROR_EOF once
  // the codec is drained; else the codec's error.
  int receive(Output *result, std::string *stats = nullptr);

private:
  struct Result {
    Output *item; // nullptr for a decoder's error
    int error;    // 0, or the error in the item's place
    std::string stats;
  };
  void run();
  // On the coding thread: sends the item and publishes the results it gives.
  void code(const Input *item);
  // send() without a thread of its own.
  int codeHere(const Input *item);
  void publish(int code, Result *result);
  bool outputsFull() const { return queues_.outputs > 0 && outputs_.size() >= queues_.outputs; }

  AVCodecContext *const context_;
  const CodecQueues queues_;
  std::mutex lock_;
  std::condition_variable changed_;
  std::deque<Input *> inputs_; // a nullptr entry is the end
  std::deque<Result> outputs_;
  bool ending_ = false, drained_ = false, stopping_ = false;
  int error_ = 0;
  std::thread thread_; // last: starts once every field is ready; none without ownThread
};

using EncoderThread = CodecThread<AVFrame, AVPacket>;
using DecoderThread = CodecThread<AVPacket, AVFrame>;

} // namespace tarvo
