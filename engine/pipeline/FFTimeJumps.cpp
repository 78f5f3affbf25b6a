/*
 * Removes timestamp jumps from the packets of discontinuous formats. setup enables mending only
 * for such formats. mend first shifts each packet by the offset collected so far, then compares
 * its dts with that stream's expected next dts and with the file's last dts. A jump found there is
 * folded into the offset and taken out of the packet at once. One offset is shared by every stream
 * of the file, so all streams move together. Audio and video packets with a dts are measured;
 * other packets are only shifted.
 */
#include "engine/pipeline/FFTimeJumps.h"

namespace tarvo {

namespace {

// A jump either way counts beyond 10 s; a step backwards counts beyond 0.1 s.
constexpr int64_t kLargeJumpUs = 10 * int64_t(AV_TIME_BASE);
constexpr int64_t kBackwardsUs = AV_TIME_BASE / 10;

bool timed(const AVStream *stream) {
  const AVMediaType type = stream->codecpar->codec_type;
  return type == AVMEDIA_TYPE_VIDEO || type == AVMEDIA_TYPE_AUDIO;
}

// A packet's length in microseconds; a video packet without one lasts a frame.
int64_t lengthUs(const AVStream *stream, const AVPacket *packet) {
  if (packet->duration > 0)
    return ff::av_rescale_q(packet->duration, stream->time_base, kMicroseconds);
  const AVRational rate =
      stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
  // Without a packet duration, a video packet lasts one frame at the stream's rate: 25 fps gives
  // 40,000 µs. Audio without a duration lasts 0.
  if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && rate.num > 0 && rate.den > 0)
    return ff::av_rescale_q(1, AVRational{rate.den, rate.num}, kMicroseconds);
  return 0;
}

} // namespace

void TimeJumps::setup(const AVFormatContext *context) {
  enabled_ = context->iformat && (context->iformat->flags & AVFMT_TS_DISCONT);
}

void TimeJumps::shift(AVPacket *packet, AVRational timeBase) const {
  // With no offset yet, the packet is left as it is.
  if (offsetUs_ == 0)
    return;
  const int64_t offset = ff::av_rescale_q(offsetUs_, kMicroseconds, timeBase);
  if (packet->dts != AV_NOPTS_VALUE)
    packet->dts += offset;
  if (packet->pts != AV_NOPTS_VALUE)
    packet->pts += offset;
}

bool TimeJumps::jumped(const StreamClock &clock, int64_t dtsUs, int64_t &deltaUs) const {
  if (clock.nextUs == AV_NOPTS_VALUE) {
    // a stream's first packet against the file's clock: only a large jump counts
    if (fileLastUs_ == AV_NOPTS_VALUE)
      return false;
    deltaUs = dtsUs - fileLastUs_;
    return deltaUs < -kLargeJumpUs || deltaUs > kLargeJumpUs;
  }
  deltaUs = dtsUs - clock.nextUs;
  // nextUs tests for large jumps either way, and lastUs tests for a stream stepping back by more
  // than a tenth of a second.
  return deltaUs < -kLargeJumpUs || deltaUs > kLargeJumpUs || dtsUs + kBackwardsUs < clock.lastUs;
}

void TimeJumps::mend(const AVFormatContext *context, AVPacket *packet) {
  if (!enabled_ || packet->stream_index < 0 ||
      packet->stream_index >= static_cast<int>(context->nb_streams))
    return;
  const AVStream *stream = context->streams[packet->stream_index];
  // The shift comes before the measurement, so the clocks always compare mended times.
  shift(packet, stream->time_base);
  if (!timed(stream) || packet->dts == AV_NOPTS_VALUE)
    return;
  // Clocks grow with the file's stream count, which can rise while it is read.
  if (clocks_.size() < context->nb_streams)
    clocks_.resize(context->nb_streams);
  StreamClock &clock = clocks_[packet->stream_index];
  int64_t dtsUs = ff::av_rescale_q(packet->dts, stream->time_base, kMicroseconds);
  if (int64_t deltaUs = 0; jumped(clock, dtsUs, deltaUs)) {
    // A clock restart from an expected 3,600,040,000 µs to dts 0 gives delta −3,600,040,000. The
    // offset grows by that much, and this packet lands where it was expected.
    offsetUs_ -= deltaUs;
    const int64_t correction = ff::av_rescale_q(-deltaUs, kMicroseconds, stream->time_base);
    packet->dts += correction;
    if (packet->pts != AV_NOPTS_VALUE)
      packet->pts += correction;
    dtsUs -= deltaUs;
  }
  clock.lastUs = dtsUs;
  clock.nextUs = dtsUs + lengthUs(stream, packet);
  // The file clock follows whichever timed stream was mended last. A stream's first packet is
  // checked against it.
  fileLastUs_ = dtsUs;
}

} // namespace tarvo
