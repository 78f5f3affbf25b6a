#pragma once

// The image operations every skinned control shares: cutting state frames, three- and
// nine-slice splits, tiled and stretched composition, recolouring, graying and alpha work.
// Invalid arguments and empty images produce no image (an empty TPngImage or false).

#include "DDUISurface.h"
#include "core/PngImage.h"

namespace tarvo::ddui {

struct TPng3 {
  TPngImage First, Middle, Last;
};

struct TPng9 {
  TPngImage TopLeft, Top, TopRight, Left, Centre, Right, BottomLeft, Bottom, BottomRight;
};

TPngImage CutStateFrame(const TPngImage &strip, int count, int index);
TPngImage CutStateFrameVert(const TPngImage &strip, int count, int index);

bool SplitPng3Hor(const TPngImage &png, int x1, int x2, int alpha, TColor color, TPng3 &pieces);
bool SplitPng3Ver(const TPngImage &png, int y1, int y2, int alpha, TColor color, TPng3 &pieces);
bool SplitPng9(const TPngImage &png, TPoint p1, TPoint p2, int alpha, TColor color, TPng9 &pieces);

TPngImage TilePng9(int width, int height, const TPng9 &pieces);
TPngImage TilePng3Hor(const TPngImage &png, int x1, int x2, int alpha, TColor color, int width);
TPngImage TilePng3Ver(const TPngImage &png, int y1, int y2, int alpha, TColor color, int height);

void DrawTiled9(TDduiSurface &surface, int width, int height, const TPng9 &pieces);
// Fills the surface (already at its target size) from the skin surface by the split; the
// skin's pieces combine with the surface by mode.
void StretchDraw9(TDduiSurface &surface, const TDduiSurface &skin, const TDduiPadding &split,
                  TSurfaceCombine mode);

TPngImage RecolorPng(const TPngImage &png, TColor color, int alpha);
void GrayPng(TPngImage &png, int amount);
TPngImage SolidPng(int width, int height, TColor color);

// The functions below that take a surface and a rectangle take the rectangle in logical pixels
// and map it by the surface's Scale; at Scale 1 logical and device pixels are the same.

void RestoreRect(TDduiSurface &surface, const TDduiSurface &snapshot, const TRect &rect);
// The target takes the device pixels under rect and the surface's scale.
void CopySurfaceRect(TDduiSurface &target, const TDduiSurface &surface, const TRect &rect);
void FadeRect(TDduiSurface &surface, const TRect &rect, int alpha);
void SetRectAlpha(TDduiSurface &surface, const TRect &rect, int alpha);
// An opaque or translucent fill that replaces the pixels (no blending).
void FillSurfaceRect(TDduiSurface &surface, const TRect &rect, std::uint32_t argb);

// Unscaled (cropped to the rectangle) when the rectangle fits inside the image, else stretched.
// A picture whose Scale differs from the surface's is resampled to the device rectangle.
void DrawPngAt(const TPngImage &png, TDduiSurface &canvas, const TRect &rect);
void DrawPngStretched(const TPngImage &png, TDduiSurface &canvas, const TRect &rect);
// The PNG composed onto a cleared surface of its own size (and scale).
TDduiSurface PngToSurface(const TPngImage &png);
// The surface's pixels as an RGB+alpha image, for saving snapshots.
TPngImage SurfaceToPng(const TDduiSurface &surface);

// One pixel recoloured to the colour's hue and saturation, keeping its lightness.
void RecolorPixel(std::uint8_t &r, std::uint8_t &g, std::uint8_t &b, TColor color);

} // namespace tarvo::ddui
