/*
 * Estimates output bytes from chosen or source bit rates times the source duration.
 */
#include "tasks/SizeEstimate.h"

#include "core/Format.h"

namespace tarvo {

namespace {

std::int64_t BytesOver(std::int64_t bitsPerSecond, std::int64_t durationUs) {
  // Multiplies before dividing: 1,000,000 bit/s over 2,000,000 µs gives 2,000,000,000,000 /
  // 1,000,000 / 8 = 250,000 bytes.
  return bitsPerSecond * durationUs / 1000000 / 8;
}

} // namespace

std::optional<std::int64_t> EstimatedOutputSize(const TTaskItem &task) {
  const std::int64_t audio = tasks::AudioBitRateOf(task, task.SrcAudioBitRate);
  // MP3 output has no video, so only audio counts; a zero audio rate leaves no estimate.
  if (task.Format == tasks::FormatMP3) {
    if (audio == 0)
      return std::nullopt;
    return BytesOver(audio, task.SrcDurationUs);
  }
  const std::int64_t video = tasks::VideoBitRateOf(task, task.SrcVideoBitRate);
  if (video == 0 && audio == 0)
    return std::nullopt;
  return BytesOver(video, task.SrcDurationUs) + BytesOver(audio, task.SrcDurationUs);
}

std::string EstimatedOutputSizeText(const TTaskItem &task) {
  const std::optional<std::int64_t> size = EstimatedOutputSize(task);
  return size ? FormatFileSize(*size) : "??";
}

} // namespace tarvo
