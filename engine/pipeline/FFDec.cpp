#include "engine/pipeline/FFDec.h"

#include "engine/binding/FFUtils.h"

#include <algorithm>
#include <thread>

namespace tarvo {

namespace {

// The decoder's own threads: the processors the worker (filters) and the encoders leave it. Its
// thread of its own overlaps it with them already; each further thread of the codec costs work
// to hand frames between them.
int codecThreads() {
  const int processors = static_cast<int>(std::thread::hardware_concurrency());
  return std::max(1, processors - 2);
}

// Packets and frames waiting on either side of the decoder: enough to keep it busy while the
// worker filters, few enough that the frames held cost little memory. Audio decodes in less time
// than handing its packets to another thread takes.
CodecQueues queues(AVMediaType type) {
  return {8, 2, false, type != AVMEDIA_TYPE_AUDIO};
}

} // namespace

int StreamDecoder::open(AVStream *stream, std::string &error) {
  stream_ = stream;
  const AVCodec *codec = ff::avcodec_find_decoder(stream->codecpar->codec_id);
  if (!codec) {
    error = std::string("Decoder (codec ") + ff::avcodec_get_name(stream->codecpar->codec_id) +
            ") not found for input stream #" + std::to_string(stream->index);
    return AVERROR_DECODER_NOT_FOUND;
  }
  context_ = ff::avcodec_alloc_context3(codec);
  if (!context_)
    return AVERROR(ENOMEM);
  int ret = ff::avcodec_parameters_to_context(context_, stream->codecpar);
  if (ret >= 0) {
    context_->pkt_timebase = stream->time_base;
    context_->framerate = stream->avg_frame_rate;
    AVDictionary *options = nullptr;
    ff::av_dict_set(&options, "threads", std::to_string(codecThreads()).c_str(), 0);
    ret = ff::avcodec_open2(context_, codec, &options);
    ff::av_dict_free(&options);
  }
  if (ret >= 0)
    thread_ = std::make_unique<DecoderThread>(context_, queues(context_->codec_type));
  if (ret < 0) {
    error = "Error while opening decoder for input stream #" + std::to_string(stream->index) +
            ": " + ErrorText(ret);
    close();
  }
  return ret;
}

void StreamDecoder::close() {
  thread_.reset();
  if (context_)
    ff::avcodec_free_context(&context_);
  draining_ = false;
  nextPts_ = AV_NOPTS_VALUE;
}

int StreamDecoder::send(const AVPacket *packet) {
  if (!packet && draining_)
    return AVERROR_EOF;
  const int ret = thread_->send(packet);
  // an end the queue had no room for is sent again
  draining_ = draining_ || (!packet && ret != AVERROR(EAGAIN));
  return ret;
}

int StreamDecoder::receive(AVFrame *frame) {
  const int ret = thread_->receive(frame);
  if (ret < 0)
    return ret;
  if (frame->pts == AV_NOPTS_VALUE)
    frame->pts = frame->best_effort_timestamp;
  // a pixel shape the container tells wins over the codec's
  if (stream_->sample_aspect_ratio.num > 0)
    frame->sample_aspect_ratio = stream_->sample_aspect_ratio;
  if (frame->pts == AV_NOPTS_VALUE)
    frame->pts = nextPts_ != AV_NOPTS_VALUE              ? nextPts_
                 : stream_->start_time != AV_NOPTS_VALUE ? stream_->start_time
                                                         : 0;
  nextPts_ = frame->pts + lengthOf(frame);
  return ret;
}

int64_t StreamDecoder::lengthOf(const AVFrame *frame) const {
  if (frame->pkt_duration > 0)
    return frame->pkt_duration;
  if (context_->codec_type == AVMEDIA_TYPE_AUDIO)
    return frame->sample_rate > 0
               ? ff::av_rescale_q(frame->nb_samples, {1, frame->sample_rate}, stream_->time_base)
               : 0;
  AVRational rate =
      stream_->avg_frame_rate.num > 0 ? stream_->avg_frame_rate : stream_->r_frame_rate;
  if (rate.num <= 0 || rate.den <= 0)
    return 0;
  // a repeated field lengthens the frame by half
  return ff::av_rescale_q(2 + frame->repeat_pict, {rate.den, 2 * rate.num}, stream_->time_base);
}

} // namespace tarvo
