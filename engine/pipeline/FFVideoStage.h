#pragma once
// Video filters the engine runs itself: "rotate", "nativehue" and "nativeeq".
//
// Current FFmpeg cannot take filters from outside its library, so these run as stages between
// the libavfilter segments of a -vf chain (see FFFilterChain.h). A stage takes planar 8-bit YUV
// frames (VideoStagePixelFormats) and yields new frames; it never changes its input.

#include "engine/binding/FFApi.h"
#include "engine/binding/FFLogLevel.h"

#include <memory>
#include <string>
#include <vector>

namespace tarvo {

struct TFrameDeleter {
  void operator()(AVFrame *frame) const { ff::av_frame_free(&frame); }
};
using TFramePtr = std::unique_ptr<AVFrame, TFrameDeleter>;

// For a format filter in front of a stage: "yuv420p|yuvj420p|...".
extern const char *const VideoStagePixelFormats;

class TVideoStage {
public:
  virtual ~TVideoStage() = default;
  virtual const char *Name() const = 0;
  // Takes one frame (nullptr at the end of the stream) and appends what it yields to output.
  // Answers 0 or a negative FFmpeg error code.
  virtual int Filter(const AVFrame *input, std::vector<TFramePtr> &output) = 0;
};

// A stage that yields an edited copy of each frame, same size and format. An inactive one (its
// settings change nothing) passes a reference to the input on, saving the copy.
class TFrameEditStage : public TVideoStage {
public:
  TFrameEditStage(bool active, const TLogSource *owner) : active_(active), owner_(owner) {}
  int Filter(const AVFrame *input, std::vector<TFramePtr> &output) final;

protected:
  // Changes the copy's planes in place.
  virtual void Edit(AVFrame *frame) const = 0;

private:
  bool active_;
  const TLogSource *owner_;
};

bool IsEngineVideoFilter(const std::string &name);

// Makes the stage of that name with its argument text ("90", "30:50"); nullptr when the
// arguments do not parse, with the reason logged under owner and left in error.
std::unique_ptr<TVideoStage> CreateVideoStage(const std::string &name, const std::string &args,
                                              const TLogSource *owner, std::string &error);

// The stages; args as for CreateVideoStage.
std::unique_ptr<TVideoStage> CreateRotateStage(const std::string &args, const TLogSource *owner,
                                               std::string &error);
std::unique_ptr<TVideoStage> CreateNativeHueStage(const std::string &args, const TLogSource *owner,
                                                  std::string &error);
std::unique_ptr<TVideoStage> CreateNativeEqStage(const std::string &args, const TLogSource *owner,
                                                 std::string &error);

// Helpers shared by the stages.
// Whether a frame is in a format the stages take; logs under owner when not.
bool StageAcceptsFrame(const AVFrame *frame, const char *stageName, const TLogSource *owner);
// Parses colon-separated integers ("30:50"; missing ones stay 0). False on anything else.
bool ParseStageIntegers(const std::string &args, std::vector<int> &values);
// The two arguments of a colour stage ("30:50"), each clamped to -100..100 with the warning
// "Invalid <name> value %d, force to %d", then logged at debug level. On a parse failure the
// error is logged, left in error, and the answer is false.
bool ParseColourStageArgs(const std::string &args, const char *firstName, const char *secondName,
                          const TLogSource *owner, int &first, int &second, std::string &error);

} // namespace tarvo
