// Frame hooks: the host reads or changes frames and samples while a task converts.

#include "engine/encoder/FFmpeg.h"

namespace tarvo {

// The hook is skipped if the frame cannot be made writable. The size is samples × channels × bytes
// per sample: 1024 samples of two 16-bit channels give 4096 bytes.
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

// Input order: the frame hook runs first, then the video hook. Hook modules run only when no
// video-input hook is set.
void TCustomFFmpeg::preprocessInputFrame(InputStream &in, AVFrame *frame) {
  if (!Hooks.frameInput && !Hooks.videoInput && hookModules_.empty())
    return;
  // hooks draw in place: the decoder's own buffers must not change under it
  if (ff::av_frame_make_writable(frame) < 0) {
    Log(llError, "memory malloc error in pre_process_video_frame().");
    return;
  }
  const int number = static_cast<int>(in.framesDecoded);
  if (Hooks.frameInput)
    callFrameHook(Hooks.frameInput, frame, number, frame->pts);
  if (Hooks.videoInput)
    callVideoHook(inputConverter_, Hooks.videoInput, frame, number, frame->pts);
  else
    hookModules_.process(frame, frame->pts);
}

// The number is one past out.frames: after 9 written frames it is 10.
void TCustomFFmpeg::postprocessOutputFrame(OutputStream &out, AVFrame *frame, int64_t ptsUs) {
  const bool previewing = Preview && OnPreview;
  if (!Hooks.frameOutput && !Hooks.videoOutput && !previewing)
    return;
  if (ff::av_frame_make_writable(frame) < 0) {
    Log(llError, "hook buf malloc error.");
    return;
  }
  const int number = out.frames + 1;
  bool bitmapReusable = false;
  // The video hook's Update result lets preview reuse the converter's bitmap instead of converting
  // the frame again.
  if (Hooks.videoOutput)
    bitmapReusable = callVideoHook(outputConverter_, Hooks.videoOutput, frame, number, ptsUs);
  if (Hooks.frameOutput)
    callFrameHook(Hooks.frameOutput, frame, number, ptsUs);
  if (previewing)
    preview(frame, number, ptsUs, bitmapReusable);
}

int TCustomFFmpeg::AddVideoHookModule(const std::string &args) {
  return hookModules_.add(args, LogName()) ? 0 : -1;
}

void TCustomFFmpeg::SetVideoHookBitsPixel(int bitsPixel) {
  inputConverter_.SetBitsPixel(bitsPixel);
  outputConverter_.SetBitsPixel(bitsPixel);
}

// Answers whether the converter's bitmap now shows this frame (a preview may reuse it).
bool TCustomFFmpeg::callVideoHook(TFormatConverter &converter,
                                  std::function<void(THookInfo &)> &hook, AVFrame *frame,
                                  int frameNumber, int64_t pts) {
  const auto format = static_cast<AVPixelFormat>(frame->format);
  if (!converter.ToRGB(frame->data, frame->linesize, format, frame->width, frame->height, true)) {
    Log(llError, converter.LastError());
    // hook refers to the caller's Hooks member, so clearing it drops this hook for the rest of the
    // run.
    hook = nullptr;
    return false;
  }
  THookInfo info;
  info.Bitmap = &converter.Bitmap();
  info.FrameNumber = frameNumber;
  info.PTS = pts;
  try {
    hook(info);
  } catch (const std::exception &e) {
    Log(llError, std::string("Error occurs VideoHook event: ") + e.what());
    info.Update = false;
  }
  // Only an updated bitmap is written back. FromRGB runs only when ScaledLastPicture is true, and
  // its failure stops the hook.
  if (info.Update) {
    converter.CopyBitmapBack();
    if (converter.ScaledLastPicture() &&
        !converter.FromRGB(frame->data, frame->linesize, format, frame->width, frame->height)) {
      Log(llError, converter.LastError());
      info.StopHook = true;
    }
  }
  if (info.StopHook)
    hook = nullptr;
  return info.Update;
}

// Throttled by PreviewIntervalUs on FFmpeg's relative clock. A frame always passes while
// lastPreviewUs_ is AV_NOPTS_VALUE.
void TCustomFFmpeg::preview(AVFrame *frame, int frameNumber, int64_t pts, bool bitmapReusable) {
  const int64_t now = ff::av_gettime_relative();
  if (lastPreviewUs_ != AV_NOPTS_VALUE && now - lastPreviewUs_ < PreviewIntervalUs)
    return;
  lastPreviewUs_ = now;
  if (!bitmapReusable && !outputConverter_.ToRGB(frame->data, frame->linesize,
                                                 static_cast<AVPixelFormat>(frame->format),
                                                 frame->width, frame->height, true)) {
    Log(llError, outputConverter_.LastError());
    // A failed conversion turns Preview off for this task.
    Preview = false;
    return;
  }
  OnPreview(outputConverter_.Bitmap(), frameNumber, pts);
}

} // namespace tarvo
