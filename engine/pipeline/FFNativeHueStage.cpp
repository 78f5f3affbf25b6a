// "nativehue": turns the chroma by hue·π/100 and scales it by (saturation + 100)/100, in 16.16
// fixed point; luma is untouched.
#include "engine/binding/FFLog.h"
#include "engine/binding/FFUtils.h"
#include "engine/pipeline/FFVideoStage.h"

#include <algorithm>
#include <cmath>

namespace tarvo {

namespace {

class TNativeHueStage : public TFrameEditStage {
public:
  TNativeHueStage(int hue, int saturation, const TLogSource *owner)
      : TFrameEditStage(hue != 0 || saturation != 0, owner) {
    // Hue 50 gives π/2, so cosine_ is 0 and sine_ equals scale. With saturation 0 this maps u to
    // −v and v to u.
    const double angle = hue * M_PI / 100.0;
    // Saturation −100 makes scale 0, which leaves every chroma sample at 128 (grey). Saturation
    // 100 doubles the distance from 128.
    const double scale = 65536.0 * (saturation + 100) / 100.0;
    cosine_ = static_cast<int>(std::floor(std::cos(angle) * scale + 0.5));
    sine_ = static_cast<int>(std::floor(std::sin(angle) * scale + 0.5));
  }
  const char *Name() const override { return "nativehue"; }

private:
  void Edit(AVFrame *frame) const override;

  int cosine_ = 65536, sine_ = 0;
};

void TNativeHueStage::Edit(AVFrame *frame) const {
  const AVPixFmtDescriptor *format = ff::av_pix_fmt_desc_get(AVPixelFormat(frame->format));
  // The chroma plane size is rounded up: a 5-pixel-wide 4:2:0 picture (log2_chroma_w 1) has 3
  // chroma columns.
  const int width = AV_CEIL_RSHIFT(frame->width, format->log2_chroma_w);
  const int height = AV_CEIL_RSHIFT(frame->height, format->log2_chroma_h);
  for (int y = 0; y < height; ++y) {
    uint8_t *uRow = frame->data[1] + static_cast<ptrdiff_t>(y) * frame->linesize[1];
    uint8_t *vRow = frame->data[2] + static_cast<ptrdiff_t>(y) * frame->linesize[2];
    for (int x = 0; x < width; ++x) {
      // The samples are centred on 128 so that rotating and scaling happen about neutral chroma.
      const int u = uRow[x] - 128, v = vRow[x] - 128;
      // 0x808000 is 128·65536 + 32768. It restores the 128 offset and rounds to nearest before the
      // shift. Results outside 0..255 are clamped.
      uRow[x] =
          static_cast<uint8_t>(std::clamp((cosine_ * u - sine_ * v + 0x808000) >> 16, 0, 255));
      vRow[x] =
          static_cast<uint8_t>(std::clamp((sine_ * u + cosine_ * v + 0x808000) >> 16, 0, 255));
    }
  }
}

} // namespace

std::unique_ptr<TVideoStage> CreateNativeHueStage(const std::string &args, const TLogSource *owner,
                                                  std::string &error) {
  int hue = 0, saturation = 0;
  if (!ParseColourStageArgs(args, "hue", "saturation", owner, hue, saturation, error))
    return nullptr;
  return std::make_unique<TNativeHueStage>(hue, saturation, owner);
}

} // namespace tarvo
