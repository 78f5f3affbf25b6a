/*
 * Opens one input through libavformat, reads its packets and turns their timestamps into output
 * time. open() comes first: it identifies a regular file and reads it through a FileSource, probes
 * the streams and seeks to -ss. startWithReadStreams() may then move the start before the first
 * read(). Each read() mends clock jumps and records how far the file reached, which endedEarly()
 * sets against durationUs().
 */
#include "engine/pipeline/FFDemux.h"

#include "engine/binding/FFUtils.h"

#include <algorithm>
#include <cstdio>

namespace tarvo {

InputFile::~InputFile() {
  if (context_)
    ff::avformat_close_input(&context_);
}

int InputFile::open(const std::string &fileName, const std::string &formatName,
                    AVDictionary **formatOptions, int64_t start, const BeforeProbe &beforeProbe,
                    std::string &error) {
  fileName_ = fileName;
  startUs = start;
  // The identity is taken before opening. It is what changedSinceOpen() compares against, and only
  // a regular file gets the FileSource below.
  identified_ = identify(fileName, identity_);
  const AVInputFormat *format = nullptr;
  if (!formatName.empty()) {
    format = ff::av_find_input_format(formatName.c_str());
    if (!format) {
      error = "Unknown input format: \"" + formatName + "\"";
      return AVERROR(EINVAL);
    }
  }
  context_ = ff::avformat_alloc_context();
  if (!context_) {
    error = fileName + ": " + ErrorText(AVERROR(ENOMEM));
    return AVERROR(ENOMEM);
  }
  // Each blocking library call below is bracketed by watch.begin() and watch.end(), so the watch's
  // interrupt function can break it off. A call broken off this way answers AVERROR_EXIT.
  context_->interrupt_callback = {&IoWatch::interrupt, &watch};
  context_->flags |= AVFMT_FLAG_GENPTS;
  if (identified_) {
    source_ = std::make_unique<FileSource>();
    if (const int ret = source_->open(fileName); ret < 0) {
      error = fileName + ": " + ErrorText(ret);
      return ret;
    }
    context_->pb = source_->io();
    context_->flags |= AVFMT_FLAG_CUSTOM_IO;
  }
  // Only local files: a playlist inside a file must not reach other files or the network.
  ff::av_dict_set(formatOptions, "protocol_whitelist", "file", 0);
  watch.begin();
  // On failure the library frees the context and sets context_ to null, so the destructor finds
  // nothing to close.
  int ret = ff::avformat_open_input(&context_, fileName.c_str(), format, formatOptions);
  watch.end();
  if (ret < 0) {
    error = fileName + ": " + ErrorText(ret);
    return ret;
  }
  if (beforeProbe)
    beforeProbe(context_);
  watch.begin();
  ret = ff::avformat_find_stream_info(context_, nullptr);
  watch.end();
  if (ret < 0) {
    error = fileName + ": could not find codec parameters";
    return ret;
  }
  jumps_.setup(context_);
  startTimeUs_ = context_->start_time;
  return seekToStart(error);
}

int InputFile::seekToStart(std::string &error) {
  (void)error;
  if (startUs == AV_NOPTS_VALUE)
    return 0;
  // Both are microseconds, and -ss counts from the container start: -ss 10 s with a start of 1.4 s
  // seeks to 11,400,000. Stream -1 means AV_TIME_BASE units.
  int64_t target = startUs;
  if (context_->start_time != AV_NOPTS_VALUE)
    target += context_->start_time;
  watch.begin();
  const int ret = ff::avformat_seek_file(context_, -1, INT64_MIN, target, target, 0);
  watch.end();
  // A failed seek only warns and still answers 0; the file is then read from where it stands.
  if (ret < 0) {
    char line[512];
    std::snprintf(line, sizeof line, "%s: could not seek to position %0.3f", fileName_.c_str(),
                  static_cast<double>(target) / AV_TIME_BASE);
    pipeLog(llWarning, fileName_, line);
  }
  return 0;
}

bool InputFile::identify(const std::string &fileName, Identity &identity) {
  struct stat info {};
  if (::stat(fileName.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
    return false;
  identity = {info.st_dev, info.st_ino, info.st_size, info.st_mtim};
  return true;
}

bool InputFile::changedSinceOpen() const {
  if (!identified_)
    return false;
  Identity now;
  // A file that has vanished or is no longer regular counts as changed, as does any difference in
  // device, inode, size or nanosecond modification time.
  return !identify(fileName_, now) || now.device != identity_.device ||
         now.inode != identity_.inode || now.size != identity_.size ||
         now.modified.tv_sec != identity_.modified.tv_sec ||
         now.modified.tv_nsec != identity_.modified.tv_nsec;
}

void InputFile::park() {
  if (source_)
    source_->park();
}

int InputFile::read(AVPacket *packet) {
  watch.begin();
  const int ret = ff::av_read_frame(context_, packet);
  watch.end();
  if (ret < 0) {
    exhausted_ = true;
    // The end and an interrupt are not counted as errors, but any failure marks the file
    // exhausted, which endedEarly() requires.
    if (ret != AVERROR_EOF && ret != AVERROR_EXIT)
      ++errors;
    return ret;
  }
  jumps_.mend(context_, packet);
  noteReached(packet);
  return ret;
}

void InputFile::noteReached(const AVPacket *packet) {
  const int64_t timestamp = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
  if (timestamp == AV_NOPTS_VALUE || packet->stream_index >= static_cast<int>(context_->nb_streams))
    return;
  const AVRational timeBase = context_->streams[packet->stream_index]->time_base;
  // The packet's end is taken in output time, with a negative duration counted as 0. The join
  // offset is taken out again so the reach compares with durationUs(), which leaves it out.
  const int64_t end =
      toOutputUs(timestamp + std::max<int64_t>(packet->duration, 0), timeBase) - joinOffsetUs;
  if (reachedUs_ == AV_NOPTS_VALUE || end > reachedUs_)
    reachedUs_ = end;
}

bool InputFile::endedEarly(int64_t &reachedUs, int64_t &promisedUs) const {
  // a length guessed from the bit rate promises nothing
  if (!exhausted_ || errors == 0 ||
      context_->duration_estimation_method == AVFMT_DURATION_FROM_BITRATE)
    return false;
  promisedUs = durationUs();
  reachedUs = reachedUs_ == AV_NOPTS_VALUE ? 0 : reachedUs_;
  constexpr int64_t kSlackUs = AV_TIME_BASE;
  // The file must be short by more than a second and by more than a tenth. Promised 60 s and
  // reached 50 s counts (50 < 59 and 50 < 54); promised 5 s and reached 4.2 s does not (4.2 is not
  // below 4).
  return promisedUs > 0 && reachedUs < promisedUs - kSlackUs && reachedUs < promisedUs * 9 / 10;
}

int64_t InputFile::durationUs() const {
  if (!context_ || context_->duration == AV_NOPTS_VALUE || context_->duration <= 0)
    return -1;
  int64_t offset = startUs == AV_NOPTS_VALUE ? 0 : startUs;
  // A start moved by startWithReadStreams() shortens the length by the same amount: 60 s with -ss
  // 10 s and a start 0.5 s later leaves 49.5 s.
  if (startTimeUs_ != AV_NOPTS_VALUE && context_->start_time != AV_NOPTS_VALUE)
    offset += startTimeUs_ - context_->start_time;
  const int64_t end = context_->duration - offset + tsOffsetUs;
  return end > 0 ? end : -1;
}

void InputFile::startWithReadStreams() {
  // as the tool: only where -ss and -itsoffset leave the file's own time (or cancel out)
  const int64_t shiftUs = tsOffsetUs - (startUs == AV_NOPTS_VALUE ? 0 : startUs);
  if (shiftUs != 0 || context_->start_time == AV_NOPTS_VALUE ||
      !(context_->iformat->flags & AVFMT_TS_DISCONT))
    return;
  int64_t earliest = INT64_MAX;
  for (unsigned i = 0; i < context_->nb_streams; ++i) {
    const AVStream *stream = context_->streams[i];
    if (stream->discard != AVDISCARD_ALL && stream->start_time != AV_NOPTS_VALUE)
      earliest = std::min(earliest,
                          ff::av_rescale_q(stream->start_time, stream->time_base, kMicroseconds));
  }
  if (earliest != INT64_MAX && earliest > context_->start_time)
    startTimeUs_ = earliest;
}

int64_t InputFile::toOutputUs(int64_t timestamp, AVRational timeBase) const {
  if (timestamp == AV_NOPTS_VALUE)
    return AV_NOPTS_VALUE;
  // Example: pts 990,000 at 1/90,000 is 11,000,000 us. Less a file start of 1,000,000 and -ss
  // 5,000,000, it lands at 5,000,000 before the offsets are added.
  int64_t us = ff::av_rescale_q(timestamp, timeBase, kMicroseconds);
  if (startTimeUs_ != AV_NOPTS_VALUE)
    us -= startTimeUs_;
  if (startUs != AV_NOPTS_VALUE)
    us -= startUs;
  return us + tsOffsetUs + joinOffsetUs;
}

} // namespace tarvo
