/*
 * Wraps an FFmpeg output context for one task's file. open picks the muxer and creates the file,
 * then drops its descriptor. openFile reopens the file before writeHeader, write interleaves
 * packets, writeTrailer finishes the file once, and close frees everything, deleting a file that
 * never received a packet. Each blocking FFmpeg call is bracketed by watch.begin/end, so
 * IoWatch::interrupt can time it out or stop it.
 */
#include "engine/pipeline/FFMux.h"

#include "engine/binding/FFUtils.h"

#include <cstdio>

namespace tarvo {

OutputFile::~OutputFile() {
  close();
}

int OutputFile::open(const std::string &fileName, const std::string &formatName,
                     std::string &error) {
  fileName_ = fileName;
  int ret = ff::avformat_alloc_output_context2(
      &context_, nullptr, formatName.empty() ? nullptr : formatName.c_str(), fileName.c_str());
  if (ret < 0 || !context_) {
    // A null context with a non-negative code is reported as EINVAL, so the caller always gets a
    // negative value.
    error = fileName + ": " + ErrorText(ret < 0 ? ret : AVERROR(EINVAL));
    return ret < 0 ? ret : AVERROR(EINVAL);
  }
  // The callback reaches this object's watch, so every bracketed call below, avio_open2 included,
  // can be aborted.
  context_->interrupt_callback = {&IoWatch::interrupt, &watch};
  ret = openFile();
  if (ret < 0) {
    error = fileName + ": " + ErrorText(ret);
    return ret;
  }
  // a queued task holds no descriptor: the file stays, created and empty, until the run
  if (context_->pb)
    ff::avio_closep(&context_->pb);
  return 0;
}

int OutputFile::openFile() {
  // Nothing to do if the file is already open, or if the format writes no file of its own
  // (AVFMT_NOFILE).
  if (context_->pb || (context_->oformat->flags & AVFMT_NOFILE))
    return 0;
  watch.begin();
  const int ret = ff::avio_open2(&context_->pb, fileName_.c_str(), AVIO_FLAG_WRITE,
                                 &context_->interrupt_callback, nullptr);
  watch.end();
  return ret;
}

AVStream *OutputFile::addStream() {
  return ff::avformat_new_stream(context_, nullptr);
}

int OutputFile::writeHeader(AVDictionary **options) {
  watch.begin();
  const int ret = ff::avformat_write_header(context_, options);
  watch.end();
  // Only a successful header allows writeTrailer to write anything.
  headerWritten_ = ret >= 0;
  return ret;
}

int OutputFile::write(AVPacket *packet) {
  watch.begin();
  const int ret = ff::av_interleaved_write_frame(context_, packet);
  watch.end();
  packetWritten_ = packetWritten_ || ret >= 0;
  return ret;
}

int OutputFile::writeTrailer() {
  if (!headerWritten_ || trailerWritten_)
    return 0;
  // The flag is set before the call, so a failed trailer is not attempted a second time.
  trailerWritten_ = true;
  watch.begin();
  const int ret = ff::av_write_trailer(context_);
  watch.end();
  return ret;
}

int64_t OutputFile::size() const {
  if (!context_ || !context_->pb)
    return 0;
  const int64_t size = ff::avio_size(context_->pb);
  // avio_size fails or gives 0 on outputs it cannot measure. The current write position is used
  // instead, and an error code from the seek is clamped to 0.
  if (size > 0)
    return size;
  return std::max<int64_t>(0, ff::avio_seek(context_->pb, 0, SEEK_CUR));
}

void OutputFile::close() {
  if (!context_)
    return;
  // Read before the context is freed, because the flag decides below whether the file is removed.
  const bool empty = !packetWritten_;
  // For AVFMT_NOFILE formats the muxer handles its own I/O, so pb is not closed here.
  if (context_->pb && !(context_->oformat->flags & AVFMT_NOFILE))
    ff::avio_closep(&context_->pb);
  ff::avformat_free_context(context_);
  context_ = nullptr;
  if (empty)
    std::remove(fileName_.c_str());
}

} // namespace tarvo
