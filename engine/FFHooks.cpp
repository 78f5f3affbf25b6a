// Frame hooks: the host reads or changes frames and samples while a task converts.

#include "engine/FFmpeg.h"

namespace tarvo {

void TCustomFFmpeg::callAudioHook(AVFrame *frame) {
  if (ff::av_frame_make_writable(frame) < 0)
    return;
  const auto format = static_cast<AVSampleFormat>(frame->format);
  const int channels = frame->ch_layout.nb_channels;
  const int size = frame->nb_samples * channels * ff::av_get_bytes_per_sample(format);
  Hooks.audio(frame->pts, frame->data[0], size, frame->sample_rate, channels, frame->format);
}

void TCustomFFmpeg::callFrameHook(const std::function<void(TFrameHookInfo &)> &hook, AVFrame *frame,
                                  int frameNumber, int64_t pts) {
  TFrameHookInfo info;
  info.FrameNumber = frameNumber;
  info.Picture = frame->data; // data[] followed by linesize[], as the host expects
  info.PixFmt = frame->format;
  info.Width = frame->width;
  info.Height = frame->height;
  info.PTS = pts;
  hook(info);
}

void TCustomFFmpeg::preprocessInputFrame(InputStream &in, AVFrame *frame) {
  if (!Hooks.frameInput)
    return;
  // hooks draw in place: the decoder's own buffers must not change under it
  if (ff::av_frame_make_writable(frame) < 0) {
    Log(llError, "memory malloc error in pre_process_video_frame().");
    return;
  }
  const int number = static_cast<int>(in.framesDecoded);
  if (Hooks.frameInput)
    callFrameHook(Hooks.frameInput, frame, number, frame->pts);
}

void TCustomFFmpeg::postprocessOutputFrame(OutputStream &out, AVFrame *frame, int64_t ptsUs) {
  if (!Hooks.frameOutput)
    return;
  if (ff::av_frame_make_writable(frame) < 0) {
    Log(llError, "hook buf malloc error.");
    return;
  }
  const int number = out.frames + 1;
  if (Hooks.frameOutput)
    callFrameHook(Hooks.frameOutput, frame, number, ptsUs);
}

} // namespace tarvo
