#include "engine/pipeline/FFDec.h"

#include "engine/binding/FFUtils.h"

namespace tarvo {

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
    ff::av_dict_set(&options, "threads", "auto", 0);
    ret = ff::avcodec_open2(context_, codec, &options);
    ff::av_dict_free(&options);
  }
  if (ret < 0) {
    error = "Error while opening decoder for input stream #" + std::to_string(stream->index) +
            ": " + ErrorText(ret);
    close();
  }
  return ret;
}

void StreamDecoder::close() {
  if (context_)
    ff::avcodec_free_context(&context_);
  draining_ = false;
  nextPts_ = AV_NOPTS_VALUE;
}

int StreamDecoder::send(const AVPacket *packet) {
  if (!packet) {
    if (draining_)
      return AVERROR_EOF;
    draining_ = true;
  }
  return ff::avcodec_send_packet(context_, packet);
}

int StreamDecoder::receive(AVFrame *frame) {
  const int ret = ff::avcodec_receive_frame(context_, frame);
  if (ret < 0)
    return ret;
  if (frame->pts == AV_NOPTS_VALUE)
    frame->pts = frame->best_effort_timestamp;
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
