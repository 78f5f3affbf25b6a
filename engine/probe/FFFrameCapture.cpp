#include "engine/probe/FFFrameCapture.h"

#include "engine/binding/FFApi.h"

namespace tarvo {
namespace {

// Below this index decoding from the start costs about as much as a seek.
constexpr std::int64_t kSeekWorthwhile = 30;

bool decodeCounting(TFFDecoder &decoder, std::int64_t frameIndex) {
  if (!decoder.Decode(-1))
    return false;
  for (std::int64_t i = 0; i < frameIndex; ++i)
    decoder.Decode(-1);
  return true;
}

// The frame's time in microseconds from the stream's start, when the stream has a constant rate
// and a known start; else -1.
std::int64_t frameTimeUs(TFFDecoder &decoder, std::int64_t frameIndex, AVRational *rate) {
  AVFormatContext *context = decoder.FormatContext();
  int index = decoder.FirstVideoStreamIndex();
  if (!context || index < 0)
    return -1;
  const AVStream *stream = context->streams[index];
  AVRational avg = stream->avg_frame_rate, real = stream->r_frame_rate;
  if (avg.num <= 0 || avg.den <= 0 || avg.num != real.num || avg.den != real.den ||
      stream->start_time == AV_NOPTS_VALUE || stream->duration <= 0)
    return -1;
  std::int64_t timeUs = frameIndex * 1000000 * avg.den / avg.num;
  std::int64_t durationUs = ff::av_rescale_q(stream->duration, stream->time_base, AV_TIME_BASE_Q);
  if (timeUs >= durationUs)
    return -1;
  *rate = avg;
  return timeUs;
}

// Seeks to the key frame at or before the frame's time and decodes up to the frame. False when
// the timestamps do not lead there; the decoder must then be reopened.
bool decodeSeeking(TFFDecoder &decoder, std::int64_t frameTime, AVRational rate) {
  AVFormatContext *context = decoder.FormatContext();
  int index = decoder.FirstVideoStreamIndex();
  const AVStream *stream = context->streams[index];
  std::int64_t target =
      stream->start_time + ff::av_rescale_q(frameTime, AV_TIME_BASE_Q, stream->time_base);
  if (ff::avformat_seek_file(context, index, INT64_MIN, target, target, 0) < 0)
    return false;
  std::int64_t halfFrameUs = 500000LL * rate.den / rate.num;
  bool first = true;
  while (decoder.Decode(index)) {
    std::int64_t pts = decoder.PicturePTS();
    if (pts == AV_NOPTS_VALUE || (first && pts > frameTime + halfFrameUs))
      return false;
    first = false;
    if (pts >= frameTime - halfFrameUs)
      return pts <= frameTime + halfFrameUs;
  }
  return false;
}

} // namespace

std::int64_t ThumbnailFrameIndex(std::int32_t frameCount) {
  std::int64_t n = frameCount > 1000 ? 1000 : frameCount / 2 + 1;
  return n >= 0 ? n + 1 : 0;
}

bool CaptureFrame(TFFDecoder &decoder, std::int64_t frameIndex, bool allowSeeking,
                  TCaptureWay *way) {
  AVRational rate{0, 1};
  std::int64_t frameTime =
      allowSeeking && frameIndex >= kSeekWorthwhile ? frameTimeUs(decoder, frameIndex, &rate) : -1;
  if (frameTime >= 0) {
    if (decodeSeeking(decoder, frameTime, rate)) {
      if (way)
        *way = TCaptureWay::Seeking;
      return true;
    }
    std::string fileName = decoder.FileName(), format = decoder.ForcedFormat();
    if (!decoder.LoadFile(fileName, format))
      return false;
  }
  if (way)
    *way = TCaptureWay::Counting;
  return decodeCounting(decoder, frameIndex);
}

} // namespace tarvo
