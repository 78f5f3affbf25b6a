#pragma once
// Filtering stage: decoded frames (timestamps in microseconds of output time) through the
// user's chain (-vf/-af, -vol) to frames in the encoder's size and format. A video chain may hold
// the engine's own filters (rotate, nativehue, nativeeq): they run as stages between libavfilter
// segments. Each segment is built on its first frame and rebuilt whenever a frame arrives with
// another size, pixel format, sample format, rate or channel layout; frames still inside the old
// graph are drained first.

#include "engine/pipeline/FFPipeline.h"

#include "engine/pipeline/FFVideoStage.h"

#include <deque>
#include <memory>
#include <string>

namespace tarvo {

// What the encoder expects from the chain.
struct FilterTarget {
  AVMediaType type = AVMEDIA_TYPE_UNKNOWN;
  // video
  int width = 0;
  int height = 0;
  AVPixelFormat pixelFormat = AV_PIX_FMT_NONE;
  AVRational frameRate{0, 1}; // of the source, told to the first graph
  // audio
  int sampleRate = 0;
  AVSampleFormat sampleFormat = AV_SAMPLE_FMT_NONE;
  AVChannelLayout layout{};
  int frameSize = 0; // samples per frame for encoders that need a fixed size, else 0
  // Slice threads of each graph; 0: as many as libavfilter chooses for this machine.
  int threads = 1;
};

// One libavfilter graph between a buffer source and a buffer sink.
class GraphSegment {
public:
  GraphSegment(const FilterTarget &target, std::string chain, int frameSize, std::string logName);
  GraphSegment(const GraphSegment &) = delete;
  GraphSegment &operator=(const GraphSegment &) = delete;
  ~GraphSegment();

  // Takes the frame's content (the frame is left blank). nullptr marks the end of the input.
  int push(AVFrame *frame);
  // Drains the graph and drops it; the next frame builds a new one.
  int flushGraph();
  // 0 with a frame (timestamp in microseconds); AVERROR(EAGAIN) when it needs more input;
  // AVERROR_EOF once drained.
  int pull(AVFrame *frame);
  const std::string &lastError() const { return error_; }
  // Frame rate of the frames coming in, told to the graph built next.
  void setInputRate(AVRational rate) { frameRate_ = rate; }
  bool built() const { return graph_ != nullptr; }
  // Frame rate of the frames going out once built; {0, 1} when unknown.
  AVRational outputRate() const;
  // Builds the graph for frames shaped as shape (its fields only: no picture is read) and tells
  // the size and sample aspect ratio of the frames it would give.
  int probeOutput(const AVFrame *shape, int &width, int &height, AVRational &sampleAspect);

private:
  bool matchesGraph(const AVFrame *frame) const;
  int build(const AVFrame *frame);
  int drainIntoPending();
  void freeGraph();
  void toMicroseconds(AVFrame *frame) const;
  std::string sourceArgs(const AVFrame *frame) const;

  AVMediaType type_;
  std::string chain_;
  AVRational frameRate_;
  int frameSize_;
  int threads_;
  std::string logName_;
  std::string error_;
  AVFilterGraph *graph_ = nullptr;
  AVFilterContext *source_ = nullptr;
  AVFilterContext *sink_ = nullptr;
  // Input parameters the current graph was built for.
  int width_ = 0, height_ = 0, format_ = -1, sampleRate_ = 0;
  AVChannelLayout layout_{};
  std::deque<AVFrame *> pending_;
  bool ended_ = false;
};

class FilterChain {
public:
  FilterChain() = default;
  FilterChain(const FilterChain &) = delete;
  FilterChain &operator=(const FilterChain &) = delete;
  ~FilterChain();

  // userChain is a filter chain, empty for none; answers 0 or a negative code with the
  // message in lastError() (a chain the engine's filters cannot be split out of).
  int setup(const std::string &userChain, const FilterTarget &target, std::string logName);

  // Takes the frame's content (the frame is left blank). nullptr marks the end of the input.
  int push(AVFrame *frame);
  // Drains every segment and drops its graph (an input that follows another in a joined
  // output starts afresh).
  int flushGraph();
  // 0 with a frame (timestamp in microseconds); AVERROR(EAGAIN) when it needs more input;
  // AVERROR_EOF once drained.
  int pull(AVFrame *frame);

  // Size and sample aspect ratio the user chain gives for a given input, without the target
  // scaling (used to choose the encoder's frame size before the first frame). A chain of
  // libavfilter alone tells it from its configured graph, without filtering a frame.
  static int probeChainSize(const std::string &userChain, const AVStream *source, int &width,
                            int &height, AVRational &sampleAspect, std::string &error);

  const std::string &lastError() const { return error_; }
  // Frame rate of the frames pull() gives ({0, 1} when unknown).
  AVRational frameRate() const { return rateInto(elements_.size()); }

private:
  struct Element {
    std::unique_ptr<GraphSegment> graph;
    std::unique_ptr<TVideoStage> stage;
  };
  // Feeds frame (nullptr: the end) to element index and everything it yields onwards.
  int feed(size_t index, AVFrame *frame);
  int forward(size_t index, GraphSegment &graph);
  int addUserParts(const std::string &userChain, const FilterTarget &target);
  // probeChainSize for chains with the engine's own stages, which only tell their output size
  // from a frame: one blank frame of the input's shape goes through.
  int passBlankFrame(AVFrame *frame, int &width, int &height, AVRational &sampleAspect);
  // Frame rate of the frames element index takes: the rate the last built graph before it gives
  // out (the engine's own stages keep it), else the source's.
  AVRational rateInto(size_t index) const;

  std::vector<Element> elements_;
  AVRational sourceRate_{0, 1};
  std::deque<AVFrame *> output_;
  bool ended_ = false;
  NamedLogSource logSource_;
  std::string error_;
};

} // namespace tarvo
