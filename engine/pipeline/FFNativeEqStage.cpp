// "nativeeq": brightness and contrast of the luma in integer arithmetic; chroma is untouched.
#include "engine/binding/FFLog.h"
#include "engine/binding/FFUtils.h"
#include "engine/pipeline/FFVideoStage.h"

#include <algorithm>
#include <array>

namespace tarvo {

namespace {

class TNativeEqStage : public TFrameEditStage {
public:
  // The first base argument is false when both settings are zero.
  TNativeEqStage(int brightness, int contrast, const TLogSource *owner)
      : TFrameEditStage(brightness != 0 || contrast != 0, owner) {
    // k is the contrast gain in 16.16 fixed point, with 0x640000 equal to 100·65536. Contrast 0
    // gives k = 65536 (gain 1), and contrast 100 gives 131072 (gain 2).
    const int k = (contrast * 65536 + 0x640000) / 100;
    // k*p/65536 - (k>>9) is about k·(p−128)/65536, so contrast stretches values away from 128. The
    // brightness term runs from 0 at −100 to 511 at +100.
    for (int p = 0; p < 256; ++p)
      table_[p] = static_cast<uint8_t>(
          std::clamp((brightness + 100) * 511 / 200 + k * p / 65536 - (k >> 9) - 128, 0, 255));
  }
  const char *Name() const override { return "nativeeq"; }

private:
  void Edit(AVFrame *frame) const override;

  std::array<uint8_t, 256> table_{};
};

void TNativeEqStage::Edit(AVFrame *frame) const {
  // Only plane 0 is changed, one byte per pixel over width bytes of each row.
  for (int y = 0; y < frame->height; ++y) {
    uint8_t *row = frame->data[0] + static_cast<ptrdiff_t>(y) * frame->linesize[0];
    for (int x = 0; x < frame->width; ++x)
      row[x] = table_[row[x]];
  }
}

} // namespace

std::unique_ptr<TVideoStage> CreateNativeEqStage(const std::string &args, const TLogSource *owner,
                                                 std::string &error) {
  int brightness = 0, contrast = 0;
  if (!ParseColourStageArgs(args, "brightness", "contrast", owner, brightness, contrast, error))
    return nullptr;
  return std::make_unique<TNativeEqStage>(brightness, contrast, owner);
}

} // namespace tarvo
