#pragma once

#include "DDUIType.h"

#include <cstdint>
#include <vector>

namespace tarvo::ddui {

// How a surface combines with the one it is drawn onto.
enum class TSurfaceCombine { scOpaque, scBlend, scMerge };

// A 32-bit non-premultiplied ARGB bitmap (alpha in the top byte), the layout the platform
// pushes to the screen. Reads outside the clip rectangle return the outer colour.
//
// The members below work in the surface's own (device) pixels. A window's surface on a dense
// screen has Scale device pixels per logical pixel; the toolkit's drawing functions that take a
// control's rectangle map it with ToDevice, so controls lay out in logical pixels only.
class TDduiSurface {
public:
  TDduiSurface() = default;
  TDduiSurface(int width, int height) { SetSize(width, height); }

  // Resizing resets the clip to the whole surface; the contents are undefined until cleared.
  void SetSize(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ <= 0 || height_ <= 0; }
  TRect BoundsRect() const { return {0, 0, width_, height_}; }

  void Clear(std::uint32_t value = 0);
  void FillRect(const TRect &rect, std::uint32_t value);

  std::uint32_t Pixel(int x, int y) const;
  void SetPixel(int x, int y, std::uint32_t value);
  std::uint32_t *Row(int y) { return pixels_.data() + std::size_t(y) * width_; }
  const std::uint32_t *Row(int y) const { return pixels_.data() + std::size_t(y) * width_; }
  std::uint32_t *Bits() { return pixels_.data(); }
  const std::uint32_t *Bits() const { return pixels_.data(); }

  double Scale = 1;
  // A logical rectangle in device pixels; each edge is rounded on its own, so rectangles that
  // touch in logical pixels touch on the device too.
  TRect ToDevice(const TRect &logical) const;
  int ToDevice(int logical) const;

  TRect ClipRect;
  // The clip kept inside the surface: where reads find pixels and writes land.
  TRect ClippedRect() const { return ClipRect.intersected(BoundsRect()); }
  std::uint32_t OuterColor = 0;
  TSurfaceCombine Combine = TSurfaceCombine::scOpaque;

  // Draws the source rectangle of this surface onto target at (x, y) by this surface's mode.
  void DrawTo(TDduiSurface &target, int x, int y) const;
  void DrawTo(TDduiSurface &target, int x, int y, const TRect &source) const {
    DrawTo(target, x, y, source, Combine);
  }
  void DrawTo(TDduiSurface &target, int x, int y, const TRect &source, TSurfaceCombine mode) const;
  // Stretches the source rectangle onto the target rectangle with nearest-neighbour sampling.
  void StretchTo(TDduiSurface &target, const TRect &dest, const TRect &source) const {
    StretchTo(target, dest, source, Combine);
  }
  void StretchTo(TDduiSurface &target, const TRect &dest, const TRect &source,
                 TSurfaceCombine mode) const;

private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> pixels_;
};

// Narrows a surface's clip to a logical rectangle while it lives, then puts the old clip back.
class TSurfaceClip {
public:
  TSurfaceClip(TDduiSurface &surface, const TRect &logical)
      : surface_(surface), saved_(surface.ClipRect) {
    surface.ClipRect = surface.ToDevice(logical).intersected(saved_);
  }
  ~TSurfaceClip() { surface_.ClipRect = saved_; }
  TSurfaceClip(const TSurfaceClip &) = delete;
  TSurfaceClip &operator=(const TSurfaceClip &) = delete;

private:
  TDduiSurface &surface_;
  TRect saved_;
};

// Blend: F x Fa + B x (1 - Fa), keeping the background's alpha.
inline std::uint32_t BlendPixel(std::uint32_t fore, std::uint32_t back) {
  const unsigned fa = fore >> 24;
  if (fa == 255)
    return (fore & 0x00FFFFFF) | (back & 0xFF000000);
  if (fa == 0)
    return back;
  auto mix = [fa](unsigned f, unsigned b) { return (f * fa + b * (255 - fa) + 127) / 255; };
  return (back & 0xFF000000) | (mix((fore >> 16) & 0xFF, (back >> 16) & 0xFF) << 16) |
         (mix((fore >> 8) & 0xFF, (back >> 8) & 0xFF) << 8) | mix(fore & 0xFF, back & 0xFF);
}

// Merge: Ra = 1 - (1 - Fa)(1 - Ba), colour F x Fa / Ra + B x (1 - Fa / Ra).
inline std::uint32_t MergePixel(std::uint32_t fore, std::uint32_t back) {
  const unsigned fa = fore >> 24;
  const unsigned ba = back >> 24;
  if (fa == 255 || ba == 0)
    return fore;
  if (fa == 0)
    return back;
  const unsigned ra = 255 - ((255 - fa) * (255 - ba) + 127) / 255;
  auto mix = [fa, ra](unsigned f, unsigned b) { return (f * fa + b * (ra - fa) + ra / 2) / ra; };
  return (ra << 24) | (mix((fore >> 16) & 0xFF, (back >> 16) & 0xFF) << 16) |
         (mix((fore >> 8) & 0xFF, (back >> 8) & 0xFF) << 8) | mix(fore & 0xFF, back & 0xFF);
}

// Over: Ra = 1 - (1 - Fa)(1 - Ba), colour F x Fa + B x (1 - Fa); how pictures are laid on.
inline std::uint32_t ComposeArgb(std::uint32_t fore, std::uint32_t back) {
  const unsigned fa = fore >> 24;
  if (fa == 0)
    return back;
  if (fa == 255)
    return fore;
  const unsigned ba = back >> 24;
  auto mix = [fa](unsigned f, unsigned b) { return (fa * f + (255 - fa) * b + 127) / 255; };
  const unsigned ra = 255 - ((255 - ba) * (255 - fa) + 127) / 255;
  return (ra << 24) | (mix((fore >> 16) & 0xFF, (back >> 16) & 0xFF) << 16) |
         (mix((fore >> 8) & 0xFF, (back >> 8) & 0xFF) << 8) | mix(fore & 0xFF, back & 0xFF);
}

inline std::uint32_t CombinePixel(TSurfaceCombine mode, std::uint32_t fore, std::uint32_t back) {
  return mode == TSurfaceCombine::scBlend   ? BlendPixel(fore, back)
         : mode == TSurfaceCombine::scMerge ? MergePixel(fore, back)
                                            : fore;
}

// Nearest-neighbour source index for target index i when n source samples cover m targets.
inline int NearestIndex(int i, int n, int m) {
  const int s = int((2LL * i * n + m) / (2LL * m));
  return s < n ? s : n - 1;
}

} // namespace tarvo::ddui
