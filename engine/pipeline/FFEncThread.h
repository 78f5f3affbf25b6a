#pragma once
// An opened encoder run on a thread of its own, so that encoding a frame overlaps decoding and
// filtering the next ones. The task's worker hands frames in and takes packets out; it waits only
// while the frame queue is full and, once it has sent the end, for the last packets.
//
// Threads: the codec context belongs to the encoding thread from construction to destruction
// (the worker may still read fields fixed at opening, such as the time base). frames_ and ending_
// are written by the worker, packets_, drained_ and error_ by the encoding thread, stopping_ by
// the destructor; all of them under lock_.

#include "engine/pipeline/FFPipeline.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace tarvo {

class EncoderThread {
public:
  // depth: frames that may wait for the encoder before send() waits.
  EncoderThread(AVCodecContext *context, size_t depth);
  EncoderThread(const EncoderThread &) = delete;
  EncoderThread &operator=(const EncoderThread &) = delete;
  // Returns once the frame being encoded is done; frames still waiting are dropped.
  ~EncoderThread();

  // Queues a new reference to the frame, or the end for nullptr; answers 0, or the error the
  // encoder met with an earlier frame.
  int send(const AVFrame *frame);
  // 0 with a packet and the encoder's pass statistics as they were after it (empty without);
  // AVERROR(EAGAIN) when none is ready (after the end: waits for one); AVERROR_EOF once the
  // encoder is drained; else the encoder's error.
  int receive(AVPacket *packet, std::string &stats);

private:
  struct Encoded {
    AVPacket *packet;
    std::string stats;
  };
  void run();
  // On the encoding thread: sends the frame and publishes the packets it gives.
  void encode(AVFrame *frame);
  void publish(int result, Encoded *encoded);

  AVCodecContext *const context_;
  const size_t depth_;
  std::mutex lock_;
  std::condition_variable changed_;
  std::deque<AVFrame *> frames_; // a nullptr entry is the end
  std::deque<Encoded> packets_;
  bool ending_ = false, drained_ = false, stopping_ = false;
  int error_ = 0;
  std::thread thread_; // last: starts once every field is ready
};

} // namespace tarvo
