// Progress of a run: at most one report per interval, the final one always; to the owner, to
// the log and to a -progress output.

#include "engine/binding/FFUtils.h"
#include "engine/encoder/FFmpeg.h"

#include <cinttypes>
#include <cmath>

namespace tarvo {

// Builds and emits the progress reports of a run. report() first asks reportDue() whether to
// report at all: the final report always goes out, and others only when something consumes them
// and at most once per ProgressIntervalUs. progressData() then gathers frame, speed, size and time
// figures, and settleProgress() keeps the shown time from going back or reaching 100 % early. The
// result goes to OnProgress, to the log, and, when a progress output is open, as key=value lines
// through writeProgressOutput(). The final report ends with logSummary()'s byte breakdown.
// lastReportUs_, reportedUs_ and dupDropLogged_ carry state from one report to the next.
const char *const kNothingEncoded =
    "Output file is empty, nothing was encoded (check -ss / -t / -frames parameters if used)";

namespace {

// Formats microseconds as HH:MM:SS.cc in hundredths and clamps negatives to zero; e.g. 3725500000
// µs is 3725 s and gives 01:02:05.50.
std::string clockText(int64_t us) {
  const int64_t total = std::max<int64_t>(us, 0);
  const int64_t seconds = total / AV_TIME_BASE;
  return Format("%02d:%02d:%02d.%02d", static_cast<int>(seconds / 3600),
                static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60),
                static_cast<int>(total % AV_TIME_BASE / 10000));
}

} // namespace

// When nothing would consume a non-final report, it is skipped without touching the interval
// timer.
bool TCustomFFmpeg::reportDue(bool final) {
  if (!Settings().PrintStats && !final && !ProgressOutput() && !OnProgress)
    return false;
  if (final)
    return true;
  const int64_t now = ff::av_gettime_relative();
  // The first call only starts the interval, so the first non-final report comes one interval into
  // the run.
  if (lastReportUs_ == AV_NOPTS_VALUE) {
    lastReportUs_ = now;
    return false;
  }
  if (now - lastReportUs_ < ProgressIntervalUs)
    return false;
  lastReportUs_ = now;
  return true;
}

// Only the first video stream that has frames, is encoded rather than copied, and is still open
// (any such stream on the final call) supplies frame, fps and quality. The time is the furthest
// position among streams still running.
TProgressData TCustomFFmpeg::progressData(bool final, std::string &videoPart) const {
  TProgressData data;
  data.FileIndex = final ? -1 : currentFile_;
  data.TotalDuration = totalDurationUs_;
  const double elapsed = (ff::av_gettime_relative() - startTimeUs_) / 1e6;
  bool videoSeen = false;
  int64_t position = 0;
  for (const auto &out : outputStreams_) {
    if (!videoSeen && out->type == AVMEDIA_TYPE_VIDEO && !out->copy && (!out->finished || final) &&
        out->frames > 0) {
      videoSeen = true;
      // fps stays 0 until more than one second has elapsed.
      const double fps = elapsed > 1 ? out->frames / elapsed : 0;
      data.FrameNumber = out->frames;
      data.FPS = static_cast<int>(std::lrint(fps));
      data.Quality = out->quality;
      // Below 9.95 fps one decimal is shown (fps=7.3); from there on the value is rounded (fps=
      // 25).
      videoPart = Format("frame=%5d fps=%3.*f q=%3.1f ", out->frames, fps < 9.95 ? 1 : 0, fps,
                         out->quality);
      if (final)
        videoPart += "L";
    }
    if (out->positionUs != AV_NOPTS_VALUE && (final || !out->finished))
      position = std::max(position, out->positionUs);
  }
  data.CurrentDuration = position;
  data.CurrentSize = output_ ? output_->size() : 0;
  settleProgress(final, data);
  // Bytes × 8 over milliseconds gives kbit/s; e.g. 1,000,000 bytes over 4,000,000 µs gives 8e6 /
  // 4000 = 2000 kbit/s.
  data.BitRate =
      position > 0 ? static_cast<float>(data.CurrentSize * 8.0 / (position / 1000.0)) : 0.0f;
  return data;
}

// What a user sees must never go back (a stream that ends early leaves the others behind), and
// 100 % means done: only a completed run reaches it, and it always does, whatever the probed
// duration promised.
void TCustomFFmpeg::settleProgress(bool final, TProgressData &data) const {
  data.CurrentDuration = std::max(data.CurrentDuration, reportedUs_);
  reportedUs_ = data.CurrentDuration;
  if (data.TotalDuration <= 0)
    return;
  // A final report of a run that was not stopped stretches the total to the time reached.
  // Otherwise the time is capped at 99.9 % of the total; e.g. a 60 s total caps the shown time at
  // 59.94 s.
  if (final && !stopRequest_ && data.CurrentDuration > 0)
    data.TotalDuration = data.CurrentDuration;
  else
    data.CurrentDuration = std::min(data.CurrentDuration, data.TotalDuration * 999 / 1000);
}

void TCustomFFmpeg::report(bool final) {
  if (!reportDue(final))
    return;
  std::string line;
  const TProgressData data = progressData(final, line);
  int dup = 0, drop = 0;
  for (const auto &out : outputStreams_) {
    dup += out->sync.duplicated;
    drop += out->sync.dropped;
  }
  line += Format("size=%8.0fkB time=%s bitrate=%6.1fkbits/s", data.CurrentSize / 1024.0,
                 clockText(data.CurrentDuration).c_str(), data.BitRate);
  if (dup || drop) {
    line += Format(" dup=%d drop=%d", dup, drop);
    // With a progress callback the regular line is not logged, so the dup/drop counts are logged
    // once, the first time any appear.
    if (!dupDropLogged_ && OnProgress)
      Log(llInfo, Format("dup=%d drop=%d", dup, drop));
    dupDropLogged_ = true;
  }
  if (OnProgress)
    OnProgress(data);
  // The progress line is logged on every report only with PrintStats and no callback; the final
  // line is always logged.
  if ((Settings().PrintStats && !OnProgress) || final)
    Log(llInfo, line);
  if (ProgressOutput())
    writeProgressOutput(final, data, dup, drop);
  if (final)
    logSummary(data.CurrentSize);
}

// Both out_time_ms and out_time come from CurrentDuration in microseconds; e.g. 3725500000 gives
// out_time=01:02:05.500000.
void TCustomFFmpeg::writeProgressOutput(bool final, const TProgressData &data, int dup, int drop) {
  std::string text = Format("frame=%d\nfps=%.1f\n", data.FrameNumber, double(data.FPS));
  for (const auto &out : outputStreams_)
    if (out->type == AVMEDIA_TYPE_VIDEO && !out->copy)
      text += Format("stream_0_%d_q=%.1f\n", out->index, out->quality);
  const int64_t us = data.CurrentDuration;
  text += Format("total_size=%" PRId64 "\nout_time_ms=%" PRId64 "\n", data.CurrentSize, us);
  text += Format("out_time=%02d:%02d:%02d.%06d\n", static_cast<int>(us / 3600000000),
                 static_cast<int>(us / 60000000 % 60), static_cast<int>(us / 1000000 % 60),
                 static_cast<int>(us % 1000000));
  text +=
      Format("dup_frames=%d\ndrop_frames=%d\nprogress=%s\n", dup, drop, final ? "end" : "continue");
  ff::avio_write(ProgressOutput(), reinterpret_cast<const unsigned char *>(text.data()),
                 static_cast<int>(text.size()));
  ff::avio_flush(ProgressOutput());
  // The final block carries progress=end, and the output is then closed, so nothing follows it.
  if (final)
    ff::avio_closep(&ProgressOutput());
}

void TCustomFFmpeg::logSummary(int64_t totalSize) {
  int64_t headers = 0;
  for (const auto &out : outputStreams_)
    headers += out->stream ? out->stream->codecpar->extradata_size : 0;
  const int64_t sum = videoBytes_ + audioBytes_ + subtitleBytes_ + headers;
  // Overhead is the share of file bytes beyond the stream payloads and global headers; e.g.
  // 1,050,000 bytes written for 1,000,000 payload bytes gives 5 %.
  const double overhead = sum > 0 ? (totalSize - sum) * 100.0 / sum : 0.0;
  Log(llInfo, Format("video:%1.0fkB audio:%1.0fkB subtitle:%1.0f global headers:%1.0fkB "
                     "muxing overhead %f%%",
                     videoBytes_ / 1024.0, audioBytes_ / 1024.0, subtitleBytes_ / 1024.0,
                     headers / 1024.0, overhead));
  if (sum == 0)
    Log(llWarning, kNothingEncoded);
}

} // namespace tarvo
