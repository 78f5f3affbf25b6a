/*
 * Wraps an FFmpeg filter graph that converts decoded frames to the size, pixel or sample format,
 * sample rate and channel layout set by the target. setup stores the user's chain and the target.
 * push builds the graph from the first frame, rebuilds it whenever a frame's geometry or format
 * differs, and feeds frames in. pull hands out frames first from pending_, which holds what was
 * drained from graphs already finished, and then from the live sink. Timestamps leave the chain in
 * microseconds. probeChainSize builds a throwaway graph only to learn the size and aspect ratio a
 * user chain produces.
 */
#include "engine/FFFilter.h"

namespace tarvo {

namespace {

std::string layoutText(const AVChannelLayout &layout) {
  // Zeroed first so that the text is empty if describe writes nothing.
  char text[128] = {0};
  ff::av_channel_layout_describe(&layout, text, sizeof text);
  return text;
}

std::string rationalText(AVRational r) {
  return std::to_string(r.num) + "/" + std::to_string(r.den);
}

// Links "in" (the source) and "out" (the sink) around a chain description.
int parseBetween(AVFilterGraph *graph, const std::string &chain, AVFilterContext *source,
                 AVFilterContext *sink) {
  // If either allocation fails the result is ENOMEM. Both lists are freed on every path. The
  // source is bound to the label "in" and the sink to "out", the names the parser uses for the
  // chain's open ends.
  AVFilterInOut *outputs = ff::avfilter_inout_alloc();
  AVFilterInOut *inputs = ff::avfilter_inout_alloc();
  int ret = AVERROR(ENOMEM);
  if (outputs && inputs) {
    outputs->name = ff::av_strdup("in");
    outputs->filter_ctx = source;
    inputs->name = ff::av_strdup("out");
    inputs->filter_ctx = sink;
    ret = ff::avfilter_graph_parse_ptr(graph, chain.c_str(), &inputs, &outputs, nullptr);
  }
  ff::avfilter_inout_free(&inputs);
  ff::avfilter_inout_free(&outputs);
  return ret;
}

} // namespace

// Frames still waiting in pending_ belong to the chain and are freed here. Both layouts are
// uninitialised because a copied layout can own allocated memory.
FilterChain::~FilterChain() {
  freeGraph();
  for (AVFrame *frame : pending_)
    ff::av_frame_free(&frame);
  ff::av_channel_layout_uninit(&target_.layout);
  ff::av_channel_layout_uninit(&layout_);
}

void FilterChain::setup(const std::string &userChain, const FilterTarget &target,
                        std::string logName) {
  userChain_ = userChain;
  // target_ gets its own deep copy of the layout. The shallow copy made by the struct assignment
  // is cleared before av_channel_layout_copy, so this object never frees memory owned by the
  // caller's target.
  ff::av_channel_layout_uninit(&target_.layout);
  target_ = target;
  target_.layout = {};
  ff::av_channel_layout_copy(&target_.layout, &target.layout);
  logName_ = std::move(logName);
}

void FilterChain::freeGraph() {
  if (graph_)
    ff::avfilter_graph_free(&graph_);
  source_ = sink_ = nullptr;
}

bool FilterChain::matchesGraph(const AVFrame *frame) const {
  // With no graph the answer is false, so push builds one. Video compares size and pixel format;
  // audio compares sample rate, sample format and channel layout.
  if (!graph_)
    return false;
  if (target_.type == AVMEDIA_TYPE_VIDEO)
    return frame->width == width_ && frame->height == height_ && frame->format == format_;
  return frame->sample_rate == sampleRate_ && frame->format == format_ &&
         ff::av_channel_layout_compare(&frame->ch_layout, &layout_) == 0;
}

std::string FilterChain::sourceArgs(const AVFrame *frame) const {
  if (target_.type == AVMEDIA_TYPE_VIDEO) {
    AVRational sar = frame->sample_aspect_ratio;
    // An unknown or invalid aspect ratio is passed as 0/1.
    if (sar.num <= 0 || sar.den <= 0)
      sar = {0, 1};
    std::string args = "video_size=" + std::to_string(frame->width) + "x" +
                       std::to_string(frame->height) + ":pix_fmt=" + std::to_string(frame->format) +
                       ":time_base=" + rationalText(kMicroseconds) +
                       ":pixel_aspect=" + rationalText(sar);
    if (target_.frameRate.num > 0)
      args += ":frame_rate=" + rationalText(target_.frameRate);
    return args;
  }
  // A layout with unspecified order is replaced by the default layout for its channel count,
  // because the source takes the layout as text.
  AVChannelLayout layout{};
  if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
    ff::av_channel_layout_default(&layout, frame->ch_layout.nb_channels);
  else
    ff::av_channel_layout_copy(&layout, &frame->ch_layout);
  std::string args = "time_base=" + rationalText(kMicroseconds) +
                     ":sample_rate=" + std::to_string(frame->sample_rate) + ":sample_fmt=" +
                     ff::av_get_sample_fmt_name(static_cast<AVSampleFormat>(frame->format)) +
                     ":channel_layout=" + layoutText(layout);
  ff::av_channel_layout_uninit(&layout);
  return args;
}

std::string FilterChain::description() const {
  // The user's chain runs first, then the fixed conversion. For example, "hflip" with a 640x360
  // yuv420p target gives "hflip,scale=640:360:flags=bicubic,format=pix_fmts=yuv420p".
  std::string chain = userChain_.empty() ? "" : userChain_ + ",";
  if (target_.type == AVMEDIA_TYPE_VIDEO)
    return chain + "scale=" + std::to_string(target_.width) + ":" + std::to_string(target_.height) +
           ":flags=bicubic,format=pix_fmts=" + ff::av_get_pix_fmt_name(target_.pixelFormat);
  return chain + "aresample=" + std::to_string(target_.sampleRate) +
         ",aformat=sample_fmts=" + ff::av_get_sample_fmt_name(target_.sampleFormat) +
         ":channel_layouts=" + layoutText(target_.layout);
}

int FilterChain::build(const AVFrame *frame) {
  freeGraph();
  graph_ = ff::avfilter_graph_alloc();
  if (!graph_)
    return AVERROR(ENOMEM);
  graph_->nb_threads = 1;
  const bool video = target_.type == AVMEDIA_TYPE_VIDEO;
  const AVFilter *source = ff::avfilter_get_by_name(video ? "buffer" : "abuffer");
  const AVFilter *sink = ff::avfilter_get_by_name(video ? "buffersink" : "abuffersink");
  int ret = ff::avfilter_graph_create_filter(&source_, source, "in", sourceArgs(frame).c_str(),
                                             nullptr, graph_);
  if (ret >= 0)
    ret = ff::avfilter_graph_create_filter(&sink_, sink, "out", nullptr, nullptr, graph_);
  if (ret >= 0)
    ret = parseBetween(graph_, description(), source_, sink_);
  if (ret >= 0)
    ret = ff::avfilter_graph_config(graph_, nullptr);
  // Any failed step frees the half-built graph, so the next push tries a fresh build.
  if (ret < 0) {
    error_ = "Error configuring filters.";
    pipeLog(llError, logName_, error_ + " (" + description() + "): " + errorText(ret));
    freeGraph();
    return ret;
  }
  // Makes the sink return audio frames of exactly frameSize samples, the last one possibly
  // shorter.
  if (!video && target_.frameSize > 0)
    ff::av_buffersink_set_frame_size(sink_, static_cast<unsigned>(target_.frameSize));
  // Stores the input parameters that matchesGraph compares later frames against.
  width_ = frame->width;
  height_ = frame->height;
  format_ = frame->format;
  sampleRate_ = frame->sample_rate;
  ff::av_channel_layout_uninit(&layout_);
  ff::av_channel_layout_copy(&layout_, &frame->ch_layout);
  return 0;
}

int FilterChain::drainIntoPending() {
  // A null frame signals end of stream to the source. Every frame the sink still holds is then
  // moved into pending_. EOF and EAGAIN mean it is empty, so they map to 0. The graph takes no
  // input afterwards.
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

void FilterChain::toMicroseconds(AVFrame *frame) const {
  // Frames without a timestamp keep AV_NOPTS_VALUE. All others are rescaled from the sink's time
  // base to microseconds.
  if (frame->pts != AV_NOPTS_VALUE)
    frame->pts =
        ff::av_rescale_q(frame->pts, ff::av_buffersink_get_time_base(sink_), kMicroseconds);
}

int FilterChain::flushGraph() {
  if (!graph_)
    return 0;
  const int ret = drainIntoPending();
  freeGraph();
  return ret;
}

int FilterChain::push(AVFrame *frame) {
  if (!frame) {
    // ended_ lets pull report EOF once the pending frames and the graph are empty.
    ended_ = true;
    if (!graph_)
      return 0;
    return drainIntoPending();
  }
  if (!matchesGraph(frame)) {
    if (graph_) {
      pipeLog(llVerbose, logName_, "input format changed, rebuilding the filter graph");
      // The old graph is drained into pending_ before the rebuild. Frames it already produced
      // therefore come out before any frame of the new graph.
      if (const int ret = drainIntoPending(); ret < 0)
        return ret;
    }
    if (const int ret = build(frame); ret < 0)
      return ret;
  }
  return ff::av_buffersrc_add_frame_flags(source_, frame, 0);
}

int FilterChain::pull(AVFrame *frame) {
  if (!pending_.empty()) {
    AVFrame *next = pending_.front();
    pending_.pop_front();
    ff::av_frame_move_ref(frame, next);
    ff::av_frame_free(&next);
    return 0;
  }
  if (!graph_)
    return ended_ ? AVERROR_EOF : AVERROR(EAGAIN);
  const int ret = ff::av_buffersink_get_frame(sink_, frame);
  if (ret >= 0)
    toMicroseconds(frame);
  // The sink's EOF is final only after push(nullptr); before that the caller is asked for more
  // input.
  if (ret == AVERROR_EOF && !ended_)
    return AVERROR(EAGAIN);
  return ret;
}

int FilterChain::probeChainSize(const std::string &userChain, const AVCodecParameters *input,
                                int &width, int &height, AVRational &sampleAspect,
                                std::string &error) {
  // The outputs default to the input's values and stay so when there is no chain. The temporary
  // graph is always freed, and on failure error is set and the negative code returned.
  width = input->width;
  height = input->height;
  sampleAspect = input->sample_aspect_ratio;
  if (userChain.empty())
    return 0;
  AVFilterGraph *graph = ff::avfilter_graph_alloc();
  if (!graph)
    return AVERROR(ENOMEM);
  AVFilterContext *source = nullptr, *sink = nullptr;
  AVRational sar =
      input->sample_aspect_ratio.num > 0 ? input->sample_aspect_ratio : AVRational{0, 1};
  // An unknown input format falls back to yuv420p so that the graph can still be configured.
  const AVPixelFormat format =
      input->format >= 0 ? static_cast<AVPixelFormat>(input->format) : AV_PIX_FMT_YUV420P;
  const std::string args = "video_size=" + std::to_string(input->width) + "x" +
                           std::to_string(input->height) + ":pix_fmt=" + std::to_string(format) +
                           ":time_base=1/1000000:pixel_aspect=" + rationalText(sar);
  int ret = ff::avfilter_graph_create_filter(&source, ff::avfilter_get_by_name("buffer"), "in",
                                             args.c_str(), nullptr, graph);
  if (ret >= 0)
    ret = ff::avfilter_graph_create_filter(&sink, ff::avfilter_get_by_name("buffersink"), "out",
                                           nullptr, nullptr, graph);
  if (ret >= 0)
    ret = parseBetween(graph, userChain, source, sink);
  if (ret >= 0)
    ret = ff::avfilter_graph_config(graph, nullptr);
  if (ret >= 0) {
    width = ff::av_buffersink_get_w(sink);
    height = ff::av_buffersink_get_h(sink);
    sampleAspect = ff::av_buffersink_get_sample_aspect_ratio(sink);
  } else {
    error = "Error configuring filters.";
  }
  ff::avfilter_graph_free(&graph);
  return ret;
}

} // namespace tarvo
