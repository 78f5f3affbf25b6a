// "rotate": turns the picture clockwise by a whole number of degrees (default 45). The output is
// the bounding box of the turned picture; corners without a source pixel are black.
#include "engine/binding/FFLog.h"
#include "engine/binding/FFUtils.h"
#include "engine/pipeline/FFVideoStage.h"

#include <cmath>

namespace tarvo {

namespace {

class TRotateStage : public TVideoStage {
public:
  // The angle is kept in radians, so 45 degrees becomes π/4.
  TRotateStage(int degrees, const TLogSource *owner)
      : radians_(degrees * M_PI / 180.0), owner_(owner) {}
  const char *Name() const override { return "rotate"; }
  int Filter(const AVFrame *input, std::vector<TFramePtr> &output) override;

private:
  void RotatePlane(const AVFrame *input, AVFrame *rotated, int plane, int inWidth, int inHeight,
                   int outWidth, int outHeight, uint8_t black) const;

  double radians_;
  const TLogSource *owner_;
};

int TRotateStage::Filter(const AVFrame *input, std::vector<TFramePtr> &output) {
  // A null input is the flush call. The stage holds no frames, so it has nothing to emit.
  if (input == nullptr)
    return 0;
  if (!StageAcceptsFrame(input, Name(), owner_))
    return AVERROR(EINVAL);
  // The absolute values give the bounding box for any angle. For 640×480 at 45°, both sides become
  // (640+480)·0.7071 ≈ 792.
  const double c = std::fabs(std::cos(radians_)), s = std::fabs(std::sin(radians_));
  const int width = static_cast<int>(std::floor(input->width * c + input->height * s + 0.5));
  const int height = static_cast<int>(std::floor(input->width * s + input->height * c + 0.5));
  TFramePtr rotated(ff::av_frame_alloc());
  if (!rotated)
    return AVERROR(ENOMEM);
  rotated->format = input->format;
  // Rounding can give 0 for a tiny picture. Each side is kept at least 1 so av_frame_get_buffer
  // gets a valid size.
  rotated->width = std::max(width, 1);
  rotated->height = std::max(height, 1);
  int result = ff::av_frame_get_buffer(rotated.get(), 0);
  if (result < 0)
    return result;
  // Timestamps and other frame properties carry over. Only the picture and its size change.
  ff::av_frame_copy_props(rotated.get(), input);
  const AVPixFmtDescriptor *format = ff::av_pix_fmt_desc_get(AVPixelFormat(input->format));
  // Three planes are rotated: luma at full size, and chroma shrunk by the format's subsampling
  // shifts. Black is 16 in luma and 128 in chroma.
  for (int plane = 0; plane < 3; ++plane) {
    const int shiftX = plane == 0 ? 0 : format->log2_chroma_w;
    const int shiftY = plane == 0 ? 0 : format->log2_chroma_h;
    // Sizes are rounded up per plane, so a 791-pixel-wide 4:2:0 output has 396 chroma columns.
    RotatePlane(input, rotated.get(), plane, AV_CEIL_RSHIFT(input->width, shiftX),
                AV_CEIL_RSHIFT(input->height, shiftY), AV_CEIL_RSHIFT(rotated->width, shiftX),
                AV_CEIL_RSHIFT(rotated->height, shiftY), plane == 0 ? 16 : 128);
  }
  output.push_back(std::move(rotated));
  return 0;
}

// Every output pixel takes the nearest input pixel under the inverse rotation about the centres.
void TRotateStage::RotatePlane(const AVFrame *input, AVFrame *rotated, int plane, int inWidth,
                               int inHeight, int outWidth, int outHeight, uint8_t black) const {
  const double c = std::cos(radians_), s = std::sin(radians_);
  for (int y = 0; y < outHeight; ++y) {
    uint8_t *row = rotated->data[plane] + static_cast<ptrdiff_t>(y) * rotated->linesize[plane];
    // Coordinates are measured from the plane's centre at pixel centres (+0.5), so the turn is
    // about the middle of the picture.
    const double dy = y + 0.5 - outHeight / 2.0;
    for (int x = 0; x < outWidth; ++x) {
      const double dx = x + 0.5 - outWidth / 2.0;
      // These are the inverse rotation. At 90° (c 0, s 1), sourceX = dy + inWidth/2 and sourceY =
      // −dx + inHeight/2, so the output's top-right corner reads the input's top-left.
      const double sourceX = std::floor(dx * c + dy * s + inWidth / 2.0);
      const double sourceY = std::floor(-dx * s + dy * c + inHeight / 2.0);
      // Flooring, then the bounds test, keeps every read inside the input plane. Points outside
      // the input take the black value.
      const bool inside = sourceX >= 0 && sourceX < inWidth && sourceY >= 0 && sourceY < inHeight;
      row[x] = inside
                   ? input->data[plane][static_cast<ptrdiff_t>(sourceY) * input->linesize[plane] +
                                        static_cast<ptrdiff_t>(sourceX)]
                   : black;
    }
  }
}

} // namespace

std::unique_ptr<TVideoStage> CreateRotateStage(const std::string &args, const TLogSource *owner,
                                               std::string &error) {
  // values is seeded with 45, the value the stage uses when the parser leaves it as is.
  std::vector<int> values = {45};
  // Exactly one integer is accepted. Anything else is logged under owner and returned in error.
  if (!ParseStageIntegers(args, values) || values.size() != 1) {
    error = Format("failed to parsing parameters: %s", args.c_str());
    TFFLogger::Logger().Log(owner, llError, error);
    return nullptr;
  }
  return std::make_unique<TRotateStage>(values[0], owner);
}

} // namespace tarvo
