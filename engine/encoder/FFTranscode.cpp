// The run of a task: read a packet, decode, filter, encode, write; flush and close at the end.

#include "engine/binding/FFException.h"
#include "engine/binding/FFUtils.h"
#include "engine/encoder/FFmpeg.h"

#include <cmath>

namespace tarvo {

namespace {

// Carries out a task's run. Run() allocates the shared frame and packet buffers and then loops:
// transcodeStep() reads one packet from the input that chooseInput() picks. Copied streams write
// the packet through writeCopiedPacket(). Decoded frames go through sendToOutputs() into each
// output's filter, then to encodeVideo() or encodeAudio(), and writePackets() writes the results.
// When an input ends, endOfInput() drains its decoders and filters; it then either finishes the
// input's outputs or, in join mode, moves on to the next file at a time offset. After the loop,
// flushAll() drains whatever is left, the trailer is written and the final report made.
// releaseRunResources() frees what the run leaves behind.
constexpr const char *kSeeLog =
    "Please check error log message(reported by FFLogger) to find out more detail information.";

// Owns one AVFrame for a scope and frees it even when an exception leaves that scope.
struct FrameRef {
  AVFrame *frame = nullptr;
  FrameRef() : frame(ff::av_frame_alloc()) {}
  ~FrameRef() { ff::av_frame_free(&frame); }
};

} // namespace

// True while at least one output stream still takes data; the run ends once all are finished.
bool TCustomFFmpeg::anyOutputWanted() const {
  for (const auto &out : outputStreams_)
    if (!out->finished)
      return true;
  return false;
}

int TCustomFFmpeg::chooseInput() const {
  // In join mode only the current file is read, and the result is -1 once that file is at its end.
  if (join_)
    return inputs_[currentFile_]->atEnd ? -1 : currentFile_;
  // The input whose outputs are furthest behind, so the outputs advance together.
  int best = -1;
  int64_t bestPosition = INT64_MAX;
  for (const auto &out : outputStreams_) {
    if (out->finished)
      continue;
    const int file = inputStreams_[out->sources[0]]->file;
    if (inputs_[file]->atEnd)
      continue;
    // A stream with no position yet counts as furthest behind. For example, outputs at 2.0 s and
    // 1.5 s make the 1.5 s stream's file the next one read.
    const int64_t position = out->positionUs == AV_NOPTS_VALUE ? INT64_MIN : out->positionUs;
    if (position < bestPosition) {
      bestPosition = position;
      best = file;
    }
  }
  return best;
}

int TCustomFFmpeg::transcodeStep() {
  const int file = chooseInput();
  if (file < 0)
    return AVERROR_EOF;
  tarvo::InputFile &input = *inputs_[file];
  int ret = input.read(packet_);
  // EAGAIN means no packet is ready yet, so the step waits 10 ms and the loop tries again.
  if (ret == AVERROR(EAGAIN)) {
    ff::av_usleep(10000);
    return 0;
  }
  // A read error other than EOF is logged, or raised with ExitOnError, and is then treated like
  // the end of that input.
  if (ret < 0) {
    if (ret != AVERROR_EOF) {
      Log(llError, input.fileName() + ": " + ErrorText(ret));
      if (Settings().ExitOnError)
        raise(input.fileName() + ": " + ErrorText(ret));
    }
    endOfInput(file);
    return 0;
  }
  processPacket(file, packet_);
  // packet_ is reused for every read, so it is unreferenced after each packet.
  ff::av_packet_unref(packet_);
  return 0;
}

// One packet can serve several outputs. Copies get it directly, and it is decoded once if any
// non-copy output of the stream still wants data.
void TCustomFFmpeg::processPacket(int file, AVPacket *packet) {
  InputStream &in = *inputStreams_[inputStreamIndex(file, packet->stream_index)];
  bool decode = false;
  for (int index : in.outputs) {
    OutputStream &out = *outputStreams_[index];
    if (out.finished)
      continue;
    if (out.copy)
      writeCopiedPacket(out, *inputs_[file], packet);
    else
      decode = true;
  }
  if (decode)
    decodeStream(in, packet);
}

// A null packet drains the decoder. Each frame received goes to the outputs and is then
// unreferenced so frame_ can be reused. EOF and EAGAIN from send are not errors here.
void TCustomFFmpeg::decodeStream(InputStream &in, const AVPacket *packet) {
  if (!in.decoder.isOpen())
    return;
  int ret = in.decoder.send(packet);
  if (ret < 0 && ret != AVERROR_EOF && ret != AVERROR(EAGAIN)) {
    decodingError(in, ret);
    return;
  }
  while ((ret = in.decoder.receive(frame_)) >= 0) {
    ++in.framesDecoded;
    sendToOutputs(in, frame_);
    ff::av_frame_unref(frame_);
  }
  if (ret != AVERROR(EAGAIN) && ret != AVERROR_EOF)
    decodingError(in, ret);
}

// Counts the error on the input; with ExitOnError it raises, otherwise it logs and decoding goes
// on.
void TCustomFFmpeg::decodingError(const InputStream &in, int code) {
  ++inputs_[in.file]->errors;
  const std::string text = Format("Error while decoding stream #%d:%d: %s", in.file,
                                  in.stream->index, ErrorText(code).c_str());
  if (Settings().ExitOnError)
    raise(text);
  Log(llError, text);
}

void TCustomFFmpeg::sendToOutputs(InputStream &in, AVFrame *frame) {
  const tarvo::InputFile &input = *inputs_[in.file];
  // From here timestamps are microseconds on the output clock, measured from the output start.
  frame->pts = input.toOutputUs(frame->pts, in.stream->time_base);
  frame->pkt_duration = ff::av_rescale_q(frame->pkt_duration, in.stream->time_base, kMicroseconds);
  if (frame->pts != AV_NOPTS_VALUE)
    frame->pts -= outputStartUs_;
  const bool video = in.stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO;
  // Audio frames that overlap the offset are kept. For example, with a 10 s offset, a 1024-sample
  // 48 kHz frame at 9.99 s lasts 21333 µs and ends past 10 s, so it stays.
  if (frame->pts != AV_NOPTS_VALUE && frame->pts < input.joinOffsetUs) {
    // before the start offset (-ss): the seek lands on the key frame before it
    const int64_t durationUs =
        video ? 0 : ff::av_rescale_q(frame->nb_samples, {1, frame->sample_rate}, kMicroseconds);
    if (frame->pts + durationUs <= input.joinOffsetUs)
      return;
  }
  if (video)
    preprocessInputFrame(in, frame);
  else if (Hooks.audio)
    callAudioHook(frame);
  FrameRef copy;
  for (int index : in.outputs) {
    OutputStream &out = *outputStreams_[index];
    // In join mode an output takes only frames from the stream it maps to in the current file.
    if (out.finished || out.copy || (join_ && out.sources[currentFile_] != streamIndexOf(in)))
      continue;
    // Each output gets its own reference to the same data, released right after the push.
    if (ff::av_frame_ref(copy.frame, frame) < 0)
      raise("Cannot allocate a frame");
    if (const int ret = out.filter.push(copy.frame); ret < 0)
      raise(out.filter.lastError().empty() ? "Error while filtering: " + ErrorText(ret)
                                           : out.filter.lastError());
    ff::av_frame_unref(copy.frame);
    filterAndEncode(out);
  }
}

// Pulls every frame the filter has ready, and stops early once the output is finished, e.g. by -t
// or the frame limit.
void TCustomFFmpeg::filterAndEncode(OutputStream &out) {
  int ret;
  while (!out.finished && (ret = out.filter.pull(filtered_)) >= 0) {
    if (out.type == AVMEDIA_TYPE_VIDEO)
      encodeVideo(out, filtered_);
    else
      encodeAudio(out, filtered_);
    ff::av_frame_unref(filtered_);
  }
}

// -t counts from the first frame of each output stream, as the command-line tool does, so a
// stream that starts late in its container still gets its full length.
bool TCustomFFmpeg::recordingReached(OutputStream &out, int64_t ptsUs) const {
  if (ptsUs == AV_NOPTS_VALUE || recordingUs_ == INT64_MAX)
    return false;
  // The first timestamp seen sets the stream's start; e.g. with -t 5 s and a first frame at 2 s,
  // the frame at 7 s ends the stream.
  if (out.firstPtsUs == AV_NOPTS_VALUE)
    out.firstPtsUs = ptsUs;
  return ptsUs - out.firstPtsUs >= recordingUs_;
}

// How many output frames a frame lasts, as the command-line tool reckons it: one frame of the
// filtered rate, at most one output frame; without a filter of the user's, the frame's own
// length when that rounds to a whole frame or more (the last frame of a slow source keeps its
// time).
double TCustomFFmpeg::frameLength(const OutputStream &out, const AVFrame *frame) const {
  const AVCodecContext *enc = out.encoder.context();
  const double slot = av_q2d(enc->time_base);
  double length = 0;
  if (const AVRational filtered = out.filter.frameRate(); filtered.num > 0 && filtered.den > 0)
    length = 1 / (av_q2d(filtered) * slot);
  const AVStream *source = inputStreams_[out.sources[join_ ? currentFile_ : 0]]->stream;
  if (source->start_time != AV_NOPTS_VALUE && enc->framerate.num > 0)
    length = std::min(length, 1 / (av_q2d(enc->framerate) * slot));
  if (out.settings.filters.empty()) {
    // pkt_duration is in microseconds here, as set by sendToOutputs; e.g. a 0.2 s frame in a 1/25
    // time base rounds to 5.
    const long own = std::lrint(
        static_cast<float>(static_cast<double>(frame->pkt_duration) / AV_TIME_BASE / slot));
    if (own > 0)
      length = static_cast<double>(own);
  }
  return length;
}

void TCustomFFmpeg::encodeVideo(OutputStream &out, AVFrame *frame) {
  if (recordingReached(out, frame->pts)) {
    finishOutput(out);
    return;
  }
  // decision.copies counts every frame this step emits, and decision.repeats says how many of them
  // are the previous frame still held; e.g. copies 3 and repeats 1 give the old frame once and the
  // new one twice.
  const SyncDecision decision = out.sync.decide(frame->pts, frameLength(out, frame));
  // before the first frame there is nothing to repeat: the frame itself fills the gap
  const int repeats = out.last.held() ? decision.repeats : 0;
  encodeCopies(out, out.last, repeats);
  out.last.takeFrom(frame);
  encodeCopies(out, out.last, decision.copies - repeats);
}

void TCustomFFmpeg::encodeCopies(OutputStream &out, LastVideoFrame &last, int copies) {
  if (copies <= 0 || !last.held())
    return;
  // Post-processing runs once per held frame, not for each copy, and pict_type is reset so the
  // encoder chooses the frame type.
  if (!last.shown) {
    postprocessOutputFrame(out, last.frame, last.ptsUs);
    last.frame->pict_type = AV_PICTURE_TYPE_NONE;
    last.shown = true;
  }
  for (int i = 0; i < copies; ++i) {
    // Reaching maxFrames finishes the output, even partway through the copies.
    if (out.frames >= out.settings.maxFrames) {
      finishOutput(out);
      return;
    }
    // Each copy takes the sync's next slot, and advance() then moves it on by one.
    last.frame->pts = out.sync.nextPts();
    encodeFrame(out, last.frame);
    ++out.frames;
    out.sync.advance(1);
  }
}

void TCustomFFmpeg::encodeAudio(OutputStream &out, AVFrame *frame) {
  if (recordingReached(out, frame->pts)) {
    finishOutput(out);
    return;
  }
  const AVRational timeBase = out.encoder.context()->time_base;
  // A frame without a pts continues right after the previous one, in the encoder's time base.
  int64_t pts = frame->pts == AV_NOPTS_VALUE
                    ? out.nextAudioPts
                    : ff::av_rescale_q(frame->pts, kMicroseconds, timeBase);
  // samples whose time was written already (the source's clock fell back) are left out
  if (pts + frame->nb_samples / 2 < out.nextAudioPts)
    return;
  // keep the samples contiguous: rounding through microseconds must not open tiny gaps
  if (pts < out.nextAudioPts || pts - out.nextAudioPts < frame->nb_samples / 2)
    pts = out.nextAudioPts;
  // For example, with 1024-sample frames and 48000 expected next, pts 47990 or 48400 both become
  // 48000, and 48600 keeps its value. A frame at 47400 was already dropped above, since 47400 +
  // 512 < 48000.
  frame->pts = pts;
  out.nextAudioPts = pts + frame->nb_samples;
  encodeFrame(out, frame);
}

// A null frame starts draining the encoder, and EOF from sending it again is ignored; any packets
// ready are written at once.
void TCustomFFmpeg::encodeFrame(OutputStream &out, const AVFrame *frame) {
  const int ret = out.encoder.send(frame);
  if (ret < 0 && ret != AVERROR_EOF)
    raise(out.type == AVMEDIA_TYPE_VIDEO ? "Video encoding failed"
                                         : "Audio encoding failed (avcodec_encode_audio2)");
  writePackets(out);
}

void TCustomFFmpeg::writePackets(OutputStream &out) {
  AVCodecContext *enc = out.encoder.context();
  int ret;
  while ((ret = out.encoder.receive(packet_)) >= 0) {
    if (out.type == AVMEDIA_TYPE_VIDEO) {
      size_t size = 0;
      // The first 4 bytes of the quality side data hold the quantiser in lambda units; dividing by
      // FF_QP2LAMBDA gives the QP that is shown.
      if (const uint8_t *stats =
              ff::av_packet_get_side_data(packet_, AV_PKT_DATA_QUALITY_STATS, &size);
          stats && size >= 4)
        out.quality = static_cast<float>(AV_RL32(stats)) / FF_QP2LAMBDA;
    }
    // The encoder's stats text is appended to the pass-1 log that openPassLog opened.
    if (out.passLog && !out.encoder.stats().empty())
      std::fputs(out.encoder.stats().c_str(), out.passLog);
    if (out.type == AVMEDIA_TYPE_VIDEO && packet_->duration <= 0)
      packet_->duration = 1; // one frame of the encoder's time base (1 / frame rate)
    // Timestamps move from the encoder's time base to that of the muxer's stream.
    ff::av_packet_rescale_ts(packet_, enc->time_base, out.stream->time_base);
    writePacket(out, packet_);
  }
  if (ret == AVERROR(EAGAIN) || ret == AVERROR_EOF)
    return;
  const char *kind = out.type == AVMEDIA_TYPE_VIDEO ? "Video" : "Audio";
  // Any code other than EAGAIN or EOF is an encoding failure.
  raise(out.encoder.draining()           ? Format("%s encoding failed", kind)
        : out.type == AVMEDIA_TYPE_VIDEO ? "Video encoding failed"
                                         : "Audio encoding failed (avcodec_encode_audio2)");
}

void TCustomFFmpeg::writePacket(OutputStream &out, AVPacket *packet) {
  packet->stream_index = out.stream->index;
  // The position is the packet's end (pts, or dts when pts is absent, plus duration) in
  // microseconds, and it never moves back; e.g. pts 90000 with duration 3000 in 1/90000 gives
  // 1,033,333 µs.
  const int64_t end = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
  if (end != AV_NOPTS_VALUE)
    out.positionUs =
        std::max(out.positionUs == AV_NOPTS_VALUE ? INT64_MIN : out.positionUs,
                 ff::av_rescale_q(end + packet->duration, out.stream->time_base, kMicroseconds));
  (out.type == AVMEDIA_TYPE_VIDEO   ? videoBytes_
   : out.type == AVMEDIA_TYPE_AUDIO ? audioBytes_
                                    : subtitleBytes_) += packet->size;
  // The byte totals above are added before the write; they feed logSummary and Run's empty-file
  // check.
  const int ret = output_->write(packet);
  if (ret < 0)
    raise("av_interleaved_write_frame(): " + ErrorText(ret) + ". " + kSeeLog);
}

void TCustomFFmpeg::writeCopiedPacket(OutputStream &out, const tarvo::InputFile &input,
                                      AVPacket *packet) {
  const AVRational timeBase = inputStreams_[out.sources[0]]->stream->time_base;
  auto outputTime = [&](int64_t timestamp) {
    const int64_t us = input.toOutputUs(timestamp, timeBase);
    return us == AV_NOPTS_VALUE ? us : us - outputStartUs_;
  };
  const int64_t ptsUs = outputTime(packet->pts);
  const int64_t dtsUs = outputTime(packet->dts);
  // Packets before the start offset are dropped only while the copy has not begun and an output
  // start or input start is in effect.
  const bool offset = outputStartUs_ > 0 || input.startUs != AV_NOPTS_VALUE;
  if (offset && out.copyStartUs == AV_NOPTS_VALUE && ptsUs != AV_NOPTS_VALUE &&
      ptsUs < input.joinOffsetUs)
    return; // before the start offset
  // -t on a copied stream only marks it finished, since no encoder needs draining.
  if (recordingReached(out, ptsUs)) {
    out.finished = true;
    return;
  }
  // copyStartUs only marks that the copy has begun; once it is set, the offset check above no
  // longer drops packets.
  if (out.copyStartUs == AV_NOPTS_VALUE) {
    if (!(packet->flags & AV_PKT_FLAG_KEY) && out.type == AVMEDIA_TYPE_VIDEO)
      return; // a copy starts at a key frame
    out.copyStartUs = 0;
  }
  AVPacket *copy = ff::av_packet_clone(packet);
  if (!copy)
    raise("Cannot allocate a packet");
  copy->pts = ptsUs == AV_NOPTS_VALUE
                  ? AV_NOPTS_VALUE
                  : ff::av_rescale_q(ptsUs, kMicroseconds, out.stream->time_base);
  copy->dts = dtsUs == AV_NOPTS_VALUE
                  ? AV_NOPTS_VALUE
                  : ff::av_rescale_q(dtsUs, kMicroseconds, out.stream->time_base);
  copy->duration = ff::av_rescale_q(packet->duration, timeBase, out.stream->time_base);
  // The source file's byte position has no meaning in the output, so it is cleared.
  copy->pos = -1;
  if (out.type == AVMEDIA_TYPE_VIDEO)
    ++out.frames;
  // The clone is freed on the error path too, and the exception then goes on.
  try {
    writePacket(out, copy);
  } catch (...) {
    ff::av_packet_free(&copy);
    throw;
  }
  ff::av_packet_free(&copy);
}

// Marks the stream done once. For an encoded stream it sends the null frame that drains the
// encoder and writes its last packets.
void TCustomFFmpeg::finishOutput(OutputStream &out) {
  if (out.finished)
    return;
  out.finished = true;
  if (out.copy || !out.encoder.isOpen())
    return;
  encodeFrame(out, nullptr);
}

void TCustomFFmpeg::drainFilter(OutputStream &out, bool lastInput) {
  if (out.finished || out.copy)
    return;
  // At the last input the filter gets a null frame and is closed. Between joined files only
  // flushGraph() is called, and the stream stays open for the next file.
  const int ret = lastInput ? out.filter.push(nullptr) : out.filter.flushGraph();
  if (ret < 0)
    Log(llError, "Error while filtering: " + ErrorText(ret));
  filterAndEncode(out);
  // The last held video frame is then emitted the number of times that sync.atEnd() returns.
  if (lastInput && out.type == AVMEDIA_TYPE_VIDEO && !out.finished)
    encodeCopies(out, out.last, out.sync.atEnd());
}

void TCustomFFmpeg::endOfInput(int file) {
  tarvo::InputFile &input = *inputs_[file];
  input.atEnd = true;
  // Subtitle streams are not drained.
  for (auto &in : inputStreams_)
    if (in->file == file && in->stream->codecpar->codec_type != AVMEDIA_TYPE_SUBTITLE)
      decodeStream(*in, nullptr);
  // Without join, every input is the last for its own outputs; with join, only the final file is.
  const bool lastInput = !join_ || file + 1 >= static_cast<int>(inputs_.size());
  for (auto &out : outputStreams_) {
    // Only outputs whose source belongs to this file are drained; in join mode the source is taken
    // from the current file.
    if (inputStreams_[out->sources[join_ ? currentFile_ : 0]]->file != file)
      continue;
    drainFilter(*out, lastInput);
    if (lastInput)
      finishOutput(*out);
  }
  if (!lastInput)
    advanceJoin();
}

// Where an output stream's time has reached: the end of what went into its encoder (packets
// still inside the encoder's delay count), or of the last packet a copy wrote.
int64_t TCustomFFmpeg::reachedUs(const OutputStream &out) const {
  if (out.copy || !out.encoder.isOpen())
    return out.positionUs;
  const int64_t next = out.type == AVMEDIA_TYPE_VIDEO ? out.sync.nextPts() : out.nextAudioPts;
  return ff::av_rescale_q(next, out.encoder.context()->time_base, kMicroseconds);
}

void TCustomFFmpeg::advanceJoin() {
  int64_t end = 0;
  for (const auto &out : outputStreams_)
    if (const int64_t reached = reachedUs(*out); reached != AV_NOPTS_VALUE)
      end = std::max(end, reached);
  for (auto &in : inputStreams_)
    if (in->file == currentFile_)
      in->decoder.close();
  ++currentFile_;
  inputs_[currentFile_]->joinOffsetUs = end;
  Log(llVerbose,
      Format("joining %s at %.3f s", inputs_[currentFile_]->fileName().c_str(), end / 1e6));
}

// Marks and drains each input not yet at its end, and in join mode only the current one. It then
// drains every filter and finishes every output; drainFilter and finishOutput skip streams already
// finished.
void TCustomFFmpeg::flushAll() {
  for (size_t f = 0; f < inputs_.size(); ++f)
    if (!inputs_[f]->atEnd && (!join_ || static_cast<int>(f) == currentFile_)) {
      inputs_[f]->atEnd = true;
      for (auto &in : inputStreams_)
        if (in->file == static_cast<int>(f) &&
            in->stream->codecpar->codec_type != AVMEDIA_TYPE_SUBTITLE)
          decodeStream(*in, nullptr);
    }
  for (auto &out : outputStreams_) {
    drainFilter(*out, true);
    finishOutput(*out);
  }
}

// Also closes any pass-1 log. Setting passLog to null lets releaseRunResources call this again
// after Run without closing the file twice.
void TCustomFFmpeg::closeCodecs() {
  for (auto &out : outputStreams_) {
    out->encoder.close();
    if (out->passLog) {
      std::fclose(out->passLog);
      out->passLog = nullptr;
    }
  }
  for (auto &in : inputStreams_)
    in->decoder.close();
}

// Raises when the source file changed during the run or ends before the duration it promised.
void TCustomFFmpeg::refuseDamagedSource(const tarvo::InputFile &input) {
  if (input.changedSinceOpen())
    raise("The source file changed while it was being converted: " + input.fileName());
  int64_t reachedUs = 0, promisedUs = 0;
  if (input.endedEarly(reachedUs, promisedUs))
    raise(Format("The source file ends at %.1f s of its %.1f s; it is damaged or incomplete: %s",
                 reachedUs / 1e6, promisedUs / 1e6, input.fileName().c_str()));
}

void TCustomFFmpeg::Run() {
  LastErrorMessage.clear();
  frame_ = ff::av_frame_alloc();
  filtered_ = ff::av_frame_alloc();
  packet_ = ff::av_packet_alloc();
  if (!frame_ || !filtered_ || !packet_)
    raise("transcode_init() error: " + ErrorText(AVERROR(ENOMEM)) + ". " + kSeeLog);
  // Without a set total, progress uses the longest input minus the output start; e.g. a 120 s
  // input with a 20 s start gives 100 s.
  if (totalDurationUs_ < 0 && longestInputUs_ > outputStartUs_)
    totalDurationUs_ = longestInputUs_ - outputStartUs_;
  transcodeInit();
  startTimeUs_ = now();
  currentFile_ = 0;
  // Each pass honours pause and stop, ends when no output needs data or the size limit is reached,
  // reads one packet and reports progress.
  while (!stopRequest_) {
    waitWhilePaused();
    if (stopRequest_)
      break;
    if (!anyOutputWanted()) {
      Log(llVerbose, "No more output streams to write to, finishing.");
      break;
    }
    if (output_->size() >= outputOptions_.LimitFilesize) {
      Log(llVerbose, "File size limit reached, finishing.");
      break;
    }
    const int ret = transcodeStep();
    if (ret == AVERROR_EOF)
      break;
    if (ret < 0 && ret != AVERROR(EAGAIN)) {
      Log(llError, "Error while filtering: " + ErrorText(ret));
      break;
    }
    report(false);
  }
  // no success for a mixture of two files, nor for a part of one
  if (!stopRequest_)
    for (const auto &input : inputs_)
      refuseDamagedSource(*input);
  // a stop must still leave a complete file
  output_->watch.honourStop = false;
  flushAll();
  const int ret = output_->writeTrailer();
  if (ret < 0)
    raise("Error writing trailer: " + ErrorText(ret));
  report(true);
  closeCodecs();
  // an empty file is no conversion: the task fails instead of reporting success
  if (!stopRequest_ && videoBytes_ + audioBytes_ + subtitleBytes_ == 0)
    raise(kNothingEncoded);
  // finished_ is set under the lock, because the state getters read it there, and it is true only
  // for a run that was not stopped.
  std::lock_guard lock(stateLock_);
  finished_ = !stopRequest_;
}

// Runs after every run, failed or not. The av_*_free calls leave the pointers null, so this also
// works after a Run that completed.
void TCustomFFmpeg::releaseRunResources() {
  ff::av_frame_free(&frame_);
  ff::av_frame_free(&filtered_);
  ff::av_packet_free(&packet_);
  closeCodecs();
  if (output_) {
    // a run that failed half-way still closes what it wrote, so the part is playable
    output_->watch.honourStop = false;
    if (output_->headerWritten() && output_->writeTrailer() < 0)
      Log(llWarning, output_->fileName() + ": the file could not be closed properly");
    output_->close();
  }
  // A progress output that a failed run left open is closed here.
  if (ProgressOutput())
    ff::avio_closep(&ProgressOutput());
}

} // namespace tarvo
