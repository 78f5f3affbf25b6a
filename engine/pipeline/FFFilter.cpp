/*
 * Runs decoded frames through a chain of elements, each either a libavfilter graph segment or an
 * engine video stage, and queues the results for pull. FilterChain::push calls feed on element 0,
 * and each element's output is fed recursively to the next; frames that pass the last element are
 * moved into output_. A GraphSegment builds its graph lazily from the first frame's shape and
 * rebuilds it when the shape changes. Before a rebuild it drains the old graph into pending_, and
 * pull serves those frames before the new graph's. Timestamps go in and come out in kMicroseconds,
 * and the final segment added by setup scales or resamples to the encoder's FilterTarget.
 */
#include "engine/pipeline/FFFilter.h"

#include "engine/binding/FFSampleAspect.h"
#include "engine/binding/FFUtils.h"
#include "engine/pipeline/FFFilterChain.h"

#include <algorithm>

namespace tarvo {

namespace {

// Fixed 128-byte buffer: a longer description is cut short by av_channel_layout_describe.
std::string layoutText(const AVChannelLayout &layout) {
  char text[128] = {0};
  ff::av_channel_layout_describe(&layout, text, sizeof text);
  return text;
}

// Audio without a channel layout gets FFmpeg's default for its channel count or, for counts that
// have none (a damaged file switching to 15 channels), the first channels of the standard order,
// so that it can still be mixed down.
int giveDefaultLayout(AVFrame *frame) {
  // Only layouts with UNSPEC order are replaced; native or custom orders are kept as they are.
  if (frame->ch_layout.order != AV_CHANNEL_ORDER_UNSPEC)
    return 0;
  const int channels = frame->ch_layout.nb_channels;
  AVChannelLayout layout{};
  ff::av_channel_layout_default(&layout, channels);
  // The default stays UNSPEC for counts without a standard layout; then a mask of the lowest bits
  // is used, e.g. 15 channels gives mask 0x7FFF. The range check keeps the shift below 64 bits.
  if (layout.order == AV_CHANNEL_ORDER_UNSPEC && channels > 0 && channels < 64) {
    ff::av_channel_layout_uninit(&layout);
    if (const int ret = ff::av_channel_layout_from_mask(&layout, (uint64_t(1) << channels) - 1);
        ret < 0)
      return ret;
  }
  // The frame's old layout is released before the new one is assigned by value, so the frame takes
  // over the new layout's storage.
  ff::av_channel_layout_uninit(&frame->ch_layout);
  frame->ch_layout = layout;
  return 0;
}

std::string rationalText(AVRational r) {
  return std::to_string(r.num) + "/" + std::to_string(r.den);
}

// Links "in" (the source) and "out" (the sink) around a chain description.
int parseBetween(AVFilterGraph *graph, const std::string &chain, AVFilterContext *source,
                 AVFilterContext *sink) {
  // With no user chain the source links straight to the sink.
  if (chain.empty())
    return ff::avfilter_link(source, 0, sink, 0);
  AVFilterInOut *outputs = ff::avfilter_inout_alloc();
  AVFilterInOut *inputs = ff::avfilter_inout_alloc();
  int ret = AVERROR(ENOMEM);
  if (outputs && inputs) {
    // The open output of the source is labelled "in" and the open input of the sink "out", so
    // chain text may refer to either label.
    outputs->name = ff::av_strdup("in");
    outputs->filter_ctx = source;
    inputs->name = ff::av_strdup("out");
    inputs->filter_ctx = sink;
    // The lists may be consumed or replaced by the parse; both are freed afterwards on success,
    // failure or a failed allocation.
    ret = ff::avfilter_graph_parse_ptr(graph, chain.c_str(), &inputs, &outputs, nullptr);
  }
  ff::avfilter_inout_free(&inputs);
  ff::avfilter_inout_free(&outputs);
  return ret;
}

// Video ends in bicubic scaling plus a format filter, audio in aresample plus aformat fixing
// sample format and layout. Example: 1280x720 yuv420p gives
// "scale=1280:720:flags=bicubic,format=pix_fmts=yuv420p".
std::string targetChain(const FilterTarget &target) {
  if (target.type == AVMEDIA_TYPE_VIDEO)
    return "scale=" + std::to_string(target.width) + ":" + std::to_string(target.height) +
           ":flags=bicubic,format=pix_fmts=" + ff::av_get_pix_fmt_name(target.pixelFormat);
  return "aresample=" + std::to_string(target.sampleRate) +
         ",aformat=sample_fmts=" + ff::av_get_sample_fmt_name(target.sampleFormat) +
         ":channel_layouts=" + layoutText(target.layout);
}

} // namespace

// ---- GraphSegment ----

GraphSegment::GraphSegment(const FilterTarget &target, std::string chain, int frameSize,
                           std::string logName)
    : type_(target.type), chain_(std::move(chain)), frameRate_(target.frameRate),
      frameSize_(frameSize), threads_(target.threads), logName_(std::move(logName)) {}

// Frames drained from an old graph but never pulled are freed here.
GraphSegment::~GraphSegment() {
  freeGraph();
  for (AVFrame *frame : pending_)
    ff::av_frame_free(&frame);
  ff::av_channel_layout_uninit(&layout_);
}

void GraphSegment::freeGraph() {
  if (graph_)
    ff::avfilter_graph_free(&graph_);
  // The filter contexts belong to the graph, so they are cleared together with it.
  source_ = sink_ = nullptr;
}

// No graph means the next frame needs a build. Video compares size and pixel format; audio
// compares rate, sample format and channel layout.
bool GraphSegment::matchesGraph(const AVFrame *frame) const {
  if (!graph_)
    return false;
  if (type_ == AVMEDIA_TYPE_VIDEO)
    return frame->width == width_ && frame->height == height_ && frame->format == format_;
  return frame->sample_rate == sampleRate_ && frame->format == format_ &&
         ff::av_channel_layout_compare(&frame->ch_layout, &layout_) == 0;
}

std::string GraphSegment::sourceArgs(const AVFrame *frame) const {
  if (type_ == AVMEDIA_TYPE_VIDEO) {
    // An unset or non-positive aspect ratio is passed as 0/1 instead of the frame's value.
    AVRational sar = frame->sample_aspect_ratio;
    if (sar.num <= 0 || sar.den <= 0)
      sar = {0, 1};
    // The pixel format goes in as its integer value; the time base is microseconds, matching the
    // timestamps of the pushed frames.
    std::string args = "video_size=" + std::to_string(frame->width) + "x" +
                       std::to_string(frame->height) + ":pix_fmt=" + std::to_string(frame->format) +
                       ":time_base=" + rationalText(kMicroseconds) +
                       ":pixel_aspect=" + rationalText(sar);
    // The frame rate is only given when known, i.e. with a positive numerator.
    if (frameRate_.num > 0)
      args += ":frame_rate=" + rationalText(frameRate_);
    return args;
  }
  return "time_base=" + rationalText(kMicroseconds) +
         ":sample_rate=" + std::to_string(frame->sample_rate) +
         ":sample_fmt=" + ff::av_get_sample_fmt_name(static_cast<AVSampleFormat>(frame->format)) +
         ":channel_layout=" + layoutText(frame->ch_layout);
}

// A previous graph is dropped without draining; push calls flushGraph first when rebuilding. The
// steps stop at the first failure, after which the graph is freed and error_ keeps the message for
// lastError().
int GraphSegment::build(const AVFrame *frame) {
  freeGraph();
  graph_ = ff::avfilter_graph_alloc();
  if (!graph_)
    return AVERROR(ENOMEM);
  graph_->nb_threads = threads_;
  const bool video = type_ == AVMEDIA_TYPE_VIDEO;
  const AVFilter *source = ff::avfilter_get_by_name(video ? "buffer" : "abuffer");
  const AVFilter *sink = ff::avfilter_get_by_name(video ? "buffersink" : "abuffersink");
  int ret = ff::avfilter_graph_create_filter(&source_, source, "in", sourceArgs(frame).c_str(),
                                             nullptr, graph_);
  if (ret >= 0)
    ret = ff::avfilter_graph_create_filter(&sink_, sink, "out", nullptr, nullptr, graph_);
  if (ret >= 0)
    ret = parseBetween(graph_, chain_, source_, sink_);
  if (ret >= 0)
    ret = ff::avfilter_graph_config(graph_, nullptr);
  if (ret < 0) {
    error_ = "Error configuring filters.";
    pipeLog(llError, logName_, error_ + " (" + chain_ + "): " + ErrorText(ret));
    freeGraph();
    return ret;
  }
  // A fixed frame size makes the audio sink hand out frames of exactly that many samples; video
  // never sets it.
  if (!video && frameSize_ > 0)
    ff::av_buffersink_set_frame_size(sink_, static_cast<unsigned>(frameSize_));
  // The shape is recorded only after success, so matchesGraph compares later frames with what the
  // graph was really built for.
  width_ = frame->width;
  height_ = frame->height;
  format_ = frame->format;
  sampleRate_ = frame->sample_rate;
  // The previous layout is released before the copy so repeated rebuilds do not leak layout
  // storage.
  ff::av_channel_layout_uninit(&layout_);
  ff::av_channel_layout_copy(&layout_, &frame->ch_layout);
  return 0;
}

AVRational GraphSegment::outputRate() const {
  return sink_ ? ff::av_buffersink_get_frame_rate(sink_) : AVRational{0, 1};
}

// width and height are always overwritten from the sink; sampleAspect only when the sink reports a
// positive numerator.
int GraphSegment::probeOutput(const AVFrame *shape, int &width, int &height,
                              AVRational &sampleAspect) {
  if (const int ret = build(shape); ret < 0)
    return ret;
  width = ff::av_buffersink_get_w(sink_);
  height = ff::av_buffersink_get_h(sink_);
  if (const AVRational sar = ff::av_buffersink_get_sample_aspect_ratio(sink_); sar.num > 0)
    sampleAspect = sar;
  return 0;
}

// The sink's time base can differ from microseconds, e.g. after fps filters, so pts and duration
// are rescaled back; a missing pts stays AV_NOPTS_VALUE.
void GraphSegment::toMicroseconds(AVFrame *frame) const {
  const AVRational timeBase = ff::av_buffersink_get_time_base(sink_);
  if (frame->pts != AV_NOPTS_VALUE)
    frame->pts = ff::av_rescale_q(frame->pts, timeBase, kMicroseconds);
  frame->pkt_duration = ff::av_rescale_q(frame->pkt_duration, timeBase, kMicroseconds);
}

// Sends the end of stream into the source, then moves every remaining sink frame into pending_,
// converted to microseconds. EOF or EAGAIN from the sink ends the loop and counts as success.
int GraphSegment::drainIntoPending() {
  int ret = ff::av_buffersrc_add_frame_flags(source_, nullptr, 0);
  while (ret >= 0) {
    AVFrame *frame = ff::av_frame_alloc();
    if (!frame)
      return AVERROR(ENOMEM);
    ret = ff::av_buffersink_get_frame(sink_, frame);
    if (ret < 0) {
      ff::av_frame_free(&frame);
      break;
    }
    toMicroseconds(frame);
    pending_.push_back(frame);
  }
  return ret == AVERROR_EOF || ret == AVERROR(EAGAIN) ? 0 : ret;
}

// Frames stay in pending_ after the graph is freed, so pull returns them before any frame of the
// next graph.
int GraphSegment::flushGraph() {
  if (!graph_)
    return 0;
  const int ret = drainIntoPending();
  freeGraph();
  return ret;
}

// A null frame sets ended_, so pull reports EOF once everything is drained; without a graph the
// end is only recorded.
int GraphSegment::push(AVFrame *frame) {
  if (!frame) {
    ended_ = true;
    return graph_ ? drainIntoPending() : 0;
  }
  // The layout is filled in before comparing, so a frame with an unspecified layout matches a
  // graph built for its default.
  if (type_ == AVMEDIA_TYPE_AUDIO)
    if (const int ret = giveDefaultLayout(frame); ret < 0)
      return ret;
  // A changed shape drains the old graph into pending_ first, so no frame is lost across the
  // rebuild.
  if (!matchesGraph(frame)) {
    if (graph_) {
      pipeLog(llVerbose, logName_, "input format changed, rebuilding the filter graph");
      if (const int ret = flushGraph(); ret < 0)
        return ret;
    }
    if (const int ret = build(frame); ret < 0)
      return ret;
  }
  // The buffer source takes the frame's references, leaving the caller's frame blank.
  return ff::av_buffersrc_add_frame_flags(source_, frame, 0);
}

// Pending frames from a drained graph come first, in order; the move leaves next empty before it
// is freed.
int GraphSegment::pull(AVFrame *frame) {
  if (!pending_.empty()) {
    AVFrame *next = pending_.front();
    pending_.pop_front();
    ff::av_frame_move_ref(frame, next);
    ff::av_frame_free(&next);
    return 0;
  }
  // Without a graph, EOF is only reported once the end was pushed.
  if (!graph_)
    return ended_ ? AVERROR_EOF : AVERROR(EAGAIN);
  const int ret = ff::av_buffersink_get_frame(sink_, frame);
  if (ret >= 0)
    toMicroseconds(frame);
  // Sink EOF counts as the end only after push(nullptr); before that the caller is told to feed
  // more.
  if (ret == AVERROR_EOF && !ended_)
    return AVERROR(EAGAIN);
  return ret;
}

// ---- FilterChain ----

FilterChain::~FilterChain() {
  // Frames queued in output_ but never pulled are freed.
  for (AVFrame *frame : output_)
    ff::av_frame_free(&frame);
}

// An audio user chain is one graph segment without a fixed frame size. A video chain is split into
// graph segments and engine stages; a split or stage failure leaves the reason in error_, and
// elements added before it stay in elements_.
int FilterChain::addUserParts(const std::string &userChain, const FilterTarget &target) {
  const std::string &name = logSource_.LogName();
  if (target.type != AVMEDIA_TYPE_VIDEO) {
    elements_.push_back({std::make_unique<GraphSegment>(target, userChain, 0, name), nullptr});
    return 0;
  }
  std::vector<TFilterChainPart> parts;
  if (!SplitVideoFilterChain(userChain, parts, error_))
    return AVERROR(EINVAL);
  for (const TFilterChainPart &part : parts) {
    Element element;
    if (part.IsStage) {
      element.stage = CreateVideoStage(part.StageName, part.StageArgs, &logSource_, error_);
      if (!element.stage)
        return AVERROR(EINVAL);
    } else {
      element.graph = std::make_unique<GraphSegment>(target, part.Graph, 0, name);
    }
    elements_.push_back(std::move(element));
  }
  return 0;
}

// Each setup starts from an empty element list; for audio and video the target segment is appended
// last with the encoder's frame size, other media types get only the user parts.
int FilterChain::setup(const std::string &userChain, const FilterTarget &target,
                       std::string logName) {
  logSource_.SetName(std::move(logName));
  elements_.clear();
  // sourceRate_ is what rateInto answers for elements with no built graph before them.
  sourceRate_ = target.frameRate;
  if (!userChain.empty())
    if (const int ret = addUserParts(userChain, target); ret < 0)
      return ret;
  if (target.type == AVMEDIA_TYPE_VIDEO || target.type == AVMEDIA_TYPE_AUDIO)
    elements_.push_back({std::make_unique<GraphSegment>(target, targetChain(target),
                                                        target.frameSize, logSource_.LogName()),
                         nullptr});
  return 0;
}

// Pulls each ready frame from the graph and feeds it to the next element, reusing one frame since
// feed leaves it blank. The loop stops at the first feed error or when pull gives EAGAIN or EOF,
// whose codes are not returned.
int FilterChain::forward(size_t index, GraphSegment &graph) {
  AVFrame *frame = ff::av_frame_alloc();
  if (!frame)
    return AVERROR(ENOMEM);
  int ret = 0;
  while (ret >= 0 && graph.pull(frame) >= 0)
    ret = feed(index + 1, frame);
  ff::av_frame_free(&frame);
  return ret;
}

int FilterChain::feed(size_t index, AVFrame *frame) {
  // Past the last element: a null frame marks the whole chain ended, a real one has its content
  // moved into a new frame queued in output_.
  if (index == elements_.size()) {
    if (!frame) {
      ended_ = true;
      return 0;
    }
    AVFrame *kept = ff::av_frame_alloc();
    if (!kept)
      return AVERROR(ENOMEM);
    ff::av_frame_move_ref(kept, frame);
    output_.push_back(kept);
    return 0;
  }
  Element &element = elements_[index];
  // Engine stage: produced frames go onward in order, and the rest are skipped after the first
  // error. The input frame is unreferenced so the caller gets it back blank, as with graph
  // segments.
  if (element.stage) {
    std::vector<TFramePtr> produced;
    int ret = element.stage->Filter(frame, produced);
    if (frame)
      ff::av_frame_unref(frame);
    for (TFramePtr &next : produced)
      if (ret >= 0)
        ret = feed(index + 1, next.get());
    // The end marker is passed on only after the stage's own output, and only without an error.
    return ret < 0 || frame ? ret : feed(index + 1, nullptr);
  }
  // The rate is set before push so a graph built or rebuilt for this frame gets the rate of the
  // frames reaching it.
  element.graph->setInputRate(rateInto(index));
  int ret = element.graph->push(frame);
  if (ret < 0) {
    error_ = element.graph->lastError();
    return ret;
  }
  ret = forward(index, *element.graph);
  // After the graph's drained output, the null end marker goes down the chain so later segments
  // drain too.
  return ret < 0 || frame ? ret : feed(index + 1, nullptr);
}

// Scans back from index-1 to 0 for the nearest built graph, skipping stages and unbuilt graphs.
// Example: graph0 (built), stage1, graph2: rateInto(2) gives graph0's output rate.
AVRational FilterChain::rateInto(size_t index) const {
  for (size_t i = index; i-- > 0;)
    if (const GraphSegment *graph = elements_[i].graph.get(); graph && graph->built())
      return graph->outputRate();
  return sourceRate_;
}

int FilterChain::push(AVFrame *frame) {
  return feed(0, frame);
}

// Each segment's drained frames are forwarded before the next segment is flushed, so they reach
// later segments before those drain in turn. Stages are skipped.
int FilterChain::flushGraph() {
  for (size_t i = 0; i < elements_.size(); ++i) {
    if (!elements_[i].graph)
      continue;
    int ret = elements_[i].graph->flushGraph();
    if (ret >= 0)
      ret = forward(i, *elements_[i].graph);
    if (ret < 0)
      return ret;
  }
  return 0;
}

// Frames come out in the order they reached the end of the chain.
int FilterChain::pull(AVFrame *frame) {
  if (output_.empty())
    return ended_ ? AVERROR_EOF : AVERROR(EAGAIN);
  AVFrame *next = output_.front();
  output_.pop_front();
  ff::av_frame_move_ref(frame, next);
  ff::av_frame_free(&next);
  return 0;
}

// Starts from the stream's own size and aspect, which stand when the user chain is empty. The
// temporary chain holds only the user parts, so no target scaling enters the result.
int FilterChain::probeChainSize(const std::string &userChain, const AVStream *source, int &width,
                                int &height, AVRational &sampleAspect, std::string &error) {
  const AVCodecParameters *input = source->codecpar;
  width = input->width;
  height = input->height;
  sampleAspect = SourceSampleAspect(source);
  if (userChain.empty())
    return 0;
  FilterChain chain;
  FilterTarget target;
  target.type = AVMEDIA_TYPE_VIDEO;
  int ret = chain.addUserParts(userChain, target);
  AVFrame *frame = ff::av_frame_alloc();
  if (!frame)
    return AVERROR(ENOMEM);
  frame->width = input->width;
  frame->height = input->height;
  // An unknown stream format falls back to yuv420p so the buffer source can still be built.
  frame->format = input->format >= 0 ? input->format : AV_PIX_FMT_YUV420P;
  frame->sample_aspect_ratio = sampleAspect;
  frame->pts = 0;
  // A chain that is a single graph segment is probed from its configured sink; any other chain
  // sends a real frame through.
  if (ret >= 0)
    ret = chain.elements_.size() == 1 && chain.elements_[0].graph
              ? chain.elements_[0].graph->probeOutput(frame, width, height, sampleAspect)
              : chain.passBlankFrame(frame, width, height, sampleAspect);
  // On the single-segment path the segment keeps its own message and chain.error_ stays empty, so
  // the generic text is used.
  if (ret < 0)
    error = chain.error_.empty() ? "Error configuring filters." : chain.error_;
  ff::av_frame_free(&frame);
  return ret;
}

// Allocates real planes for the frame's shape and zero-fills up to four buffers, then pushes it
// and the end marker so every element drains; the first output frame gives the size.
int FilterChain::passBlankFrame(AVFrame *frame, int &width, int &height, AVRational &sampleAspect) {
  int ret = ff::av_frame_get_buffer(frame, 0);
  if (ret < 0)
    return ret;
  for (int plane = 0; plane < 4 && frame->buf[plane]; ++plane)
    std::fill(frame->buf[plane]->data, frame->buf[plane]->data + frame->buf[plane]->size, 0);
  ret = push(frame);
  if (ret >= 0)
    ret = push(nullptr);
  // Only the first output frame is read, into frame, whose content push already took.
  if (ret >= 0)
    ret = pull(frame);
  if (ret >= 0) {
    width = frame->width;
    height = frame->height;
    if (frame->sample_aspect_ratio.num > 0)
      sampleAspect = frame->sample_aspect_ratio;
  }
  return ret;
}

} // namespace tarvo
