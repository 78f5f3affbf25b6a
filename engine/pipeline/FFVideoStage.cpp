/*
 * Builds the engine's own video stages by name and holds the checks and argument parsing they
 * share. CreateVideoStage picks a stage factory by filter name; colour stages read their "a:b"
 * text through ParseColourStageArgs, which parses with ParseStageIntegers and then clamps each
 * value. TFrameEditStage::Filter passes each frame through StageAcceptsFrame and only then gives
 * the subclass's Edit a writable frame of its own.
 */
#include "engine/pipeline/FFVideoStage.h"

#include "engine/binding/FFLog.h"
#include "engine/binding/FFUtils.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace tarvo {

const char *const VideoStagePixelFormats =
    "yuv420p|yuvj420p|yuv422p|yuvj422p|yuv444p|yuvj444p|yuv440p|yuvj440p|yuv411p|yuv410p";

// The same three names that CreateVideoStage dispatches on; any other name goes to libavfilter.
bool IsEngineVideoFilter(const std::string &name) {
  return name == "rotate" || name == "nativehue" || name == "nativeeq";
}

std::unique_ptr<TVideoStage> CreateVideoStage(const std::string &name, const std::string &args,
                                              const TLogSource *owner, std::string &error) {
  if (name == "rotate")
    return CreateRotateStage(args, owner, error);
  if (name == "nativehue")
    return CreateNativeHueStage(args, owner, error);
  if (name == "nativeeq")
    return CreateNativeEqStage(args, owner, error);
  error = Format("No such filter: '%s'", name.c_str());
  return nullptr;
}

// Accepts only three-component planar formats that are neither RGB nor hardware frames, with 8-bit
// first and second components and a positive size; a null descriptor is logged as "none".
bool StageAcceptsFrame(const AVFrame *frame, const char *stageName, const TLogSource *owner) {
  const AVPixFmtDescriptor *format = ff::av_pix_fmt_desc_get(AVPixelFormat(frame->format));
  const bool accepted = format != nullptr && format->nb_components == 3 &&
                        (format->flags & AV_PIX_FMT_FLAG_PLANAR) &&
                        !(format->flags & (AV_PIX_FMT_FLAG_RGB | AV_PIX_FMT_FLAG_HWACCEL)) &&
                        format->comp[0].depth == 8 && format->comp[1].depth == 8 &&
                        frame->width > 0 && frame->height > 0;
  if (!accepted)
    TFFLogger::Logger().LogF(owner, llError, "%s: pixel format %s is not supported", stageName,
                             format != nullptr ? format->name : "none");
  return accepted;
}

// Fills values in order and leaves later entries at their defaults; "30" sets only the first
// (start ends at 3, past the size 2). Extra fields, as in "30:50:70" with two values, leave start
// inside the text and answer false; an empty field, as in "30:", also fails.
bool ParseStageIntegers(const std::string &args, std::vector<int> &values) {
  if (args.empty())
    return true; // every value keeps its default
  size_t start = 0;
  for (int &value : values) {
    if (start > args.size())
      break;
    const size_t end = std::min(args.find(':', start), args.size());
    const std::string field = args.substr(start, end - start);
    char *parsedEnd = nullptr;
    errno = 0;
    const long number = std::strtol(field.c_str(), &parsedEnd, 10);
    // parsedEnd must reach the field's end, so "3x" or " 30 " trailing text fails, and ERANGE or a
    // value outside int fails too.
    if (field.empty() || *parsedEnd != '\0' || errno != 0 || number < INT32_MIN ||
        number > INT32_MAX)
      return false;
    value = static_cast<int>(number);
    start = end + 1;
  }
  return start > args.size(); // nothing left over
}

namespace {

// Keeps the value in -100..100 and warns when it moves; 150 becomes 100.
int ClampStageValue(int value, const char *what, const TLogSource *owner) {
  const int clamped = std::clamp(value, -100, 100);
  if (clamped != value)
    TFFLogger::Logger().LogF(owner, llWarning, "Invalid %s value %d, force to %d", what, value,
                             clamped);
  return clamped;
}

} // namespace

bool ParseColourStageArgs(const std::string &args, const char *firstName, const char *secondName,
                          const TLogSource *owner, int &first, int &second, std::string &error) {
  // Both default to 0, so empty args give 0:0 with no warning.
  std::vector<int> values = {0, 0};
  if (!ParseStageIntegers(args, values)) {
    error = Format("failed to parsing parameters: %s", args.c_str());
    TFFLogger::Logger().Log(owner, llError, error);
    return false;
  }
  first = ClampStageValue(values[0], firstName, owner);
  second = ClampStageValue(values[1], secondName, owner);
  TFFLogger::Logger().LogF(owner, llDebug, "%s:%d, %s:%d", firstName, first, secondName, second);
  return true;
}

int TFrameEditStage::Filter(const AVFrame *input, std::vector<TFramePtr> &output) {
  if (input == nullptr)
    return 0;
  // An unsupported frame stops the chain with EINVAL after StageAcceptsFrame has logged it.
  if (!StageAcceptsFrame(input, Name(), owner_))
    return AVERROR(EINVAL);
  TFramePtr frame(ff::av_frame_alloc());
  // The new frame shares the input's buffers; make_writable copies them when shared, so Edit never
  // touches the input. The TFramePtr frees the frame on any failure.
  if (!frame || ff::av_frame_ref(frame.get(), input) < 0 ||
      (active_ && ff::av_frame_make_writable(frame.get()) < 0))
    return AVERROR(ENOMEM);
  if (active_)
    Edit(frame.get());
  output.push_back(std::move(frame));
  return 0;
}

} // namespace tarvo
