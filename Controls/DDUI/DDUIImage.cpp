/*
 * Image helpers for two pixel forms: TPngImage pixels as red, green, blue and alpha bytes, and
 * TDduiSurface rows of packed 32-bit ARGB. Pictures are cut into state frames or three- and
 * nine-slice pieces, which may be recoloured and have their alpha scaled. The pieces are then put
 * back together at new sizes by tiling or stretching. Recolouring keeps each pixel's lightness and
 * takes a colour's hue and saturation. Surface helpers map logical rectangles to device pixels
 * with ToDevice before touching rows. Drawing composes pixels through ComposeArgb with
 * nearest-neighbour resampling.
 */
#include "DDUIImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tarvo::ddui {

namespace {

// Half-way values round to even, as the toolkit has always rounded.
int RoundEven(double v) {
  // Under the default rounding mode std::nearbyint rounds halves to even, so 124.5 gives 124 and
  // 127.5 gives 128.
  return int(std::nearbyint(v));
}

int Clamp255(int v) {
  return std::clamp(v, 0, 255);
}

// Copies a rectangle of the image, recoloured when a colour is given and with alpha scaled.
TPngImage CopyRegion(const TPngImage &png, const TRect &r, int alpha, TColor color) {
  // The copy keeps the source's density scale.
  TPngImage out(r.width(), r.height());
  out.SetScale(png.Scale());
  if (r.width() <= 0 || r.height() <= 0)
    return out; // an empty image has no rows to copy into
  for (int y = 0; y < r.height(); ++y) {
    // Copies whole 4-byte pixels row by row; the loop below only runs when a recolour or an alpha
    // change is asked for.
    std::memcpy(out.Pixel(0, y), png.Pixel(r.left, r.top + y), std::size_t(r.width()) * 4);
    if (color == clNone && alpha == 255)
      continue;
    for (int x = 0; x < r.width(); ++x) {
      std::uint8_t *p = out.Pixel(x, y);
      if (color != clNone)
        RecolorPixel(p[0], p[1], p[2], color);
      // Integer scaling truncates: alpha 200 at 128 gives 200 * 128 / 255 = 100.
      p[3] = std::uint8_t(p[3] * alpha / 255);
    }
  }
  return out;
}

TPngImage CutFrame(const TPngImage &strip, int count, int index, bool vertical) {
  if (strip.Empty() || count <= 0 || index < 0 || index > count - 1)
    return {};
  const int length = vertical ? strip.Height() : strip.Width();
  // The strip must split evenly: 90 pixels in 3 frames gives frames 30 wide, with frame 1 at 30 to
  // 60; 91 pixels gives an empty image.
  if (length % count != 0)
    return {};
  // AddAlpha works on a copy, so the caller's strip is left as it is.
  TPngImage source = strip;
  source.AddAlpha();
  const int step = length / count;
  const TRect r = vertical ? TRect::fromSize(0, index * step, strip.Width(), step)
                           : TRect::fromSize(index * step, 0, step, strip.Height());
  return CopyRegion(source, r, 255, clNone);
}

// Three-slice split along one axis; "vertical" cuts rows instead of columns.
bool Split3(const TPngImage &png, int c1, int c2, int alpha, TColor color, bool vertical,
            TPng3 &pieces) {
  // c1 and c2 are cut positions, giving pieces [0, c1), [c1, c2) and [c2, length). A 30-wide
  // picture cut at 10 and 20 gives three pieces 10 wide, and c1 equal to c2 gives an empty middle.
  const int length = vertical ? png.Height() : png.Width();
  // A second cut beyond the image would read outside it.
  if (png.Empty() || alpha < 0 || alpha > 255 || c1 == 0 || c2 == 0 || c2 < c1 || c1 > length ||
      c2 > length)
    return false;
  TPngImage source = png;
  source.AddAlpha();
  auto piece = [&](int from, int to) {
    // Rectangles here are left, top, right, bottom, not a position and a size.
    return vertical ? TRect{0, from, png.Width(), to} : TRect{from, 0, to, png.Height()};
  };
  pieces.First = CopyRegion(source, piece(0, c1), alpha, color);
  pieces.Middle = CopyRegion(source, piece(c1, c2), alpha, color);
  pieces.Last = CopyRegion(source, piece(c2, length), alpha, color);
  return true;
}

// Copies a piece into the image repeated over the target rectangle (pieces wrap by modulo).
void TileInto(TPngImage &out, const TPngImage &piece, const TRect &target) {
  if (piece.Empty())
    return;
  for (int y = target.top; y < target.bottom; ++y) {
    // Repeats by modulo: a 4-wide piece over 10 columns copies columns 0 to 3, 0 to 3, then 0 and
    // 1. Pixels are copied, not composed.
    const int py = (y - target.top) % piece.Height();
    for (int x = target.left; x < target.right; ++x)
      std::memcpy(out.Pixel(x, y), piece.Pixel((x - target.left) % piece.Width(), py), 4);
  }
}

void ComposePixel(const std::uint8_t *src, std::uint32_t &dst) {
  // Reorders the image's red, green, blue, alpha bytes into one ARGB word before composing it onto
  // dst.
  dst = ComposeArgb(
      (unsigned(src[3]) << 24) | (unsigned(src[0]) << 16) | (unsigned(src[1]) << 8) | src[2], dst);
}

struct Hsl {
  double h = 0, s = 0, l = 0;
};

Hsl ToHsl(int r8, int g8, int b8) {
  const double r = r8 / 255.0, g = g8 / 255.0, b = b8 / 255.0;
  const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
  Hsl out;
  // Lightness and saturation come out on a 0 to 100 scale and hue in degrees. Pure red gives l 50,
  // s 100 and h 0.
  out.l = (mx + mn) / 2 * 100;
  if (mx == mn)
    return out;
  const double d = mx - mn;
  out.s = (out.l < 50 ? d / (mx + mn) : d / (2 - mx - mn)) * 100;
  // The hue sector depends on which channel is largest; a negative result wraps by adding one full
  // turn.
  double h = mx == r ? (g - b) / d : mx == g ? 2 + (b - r) / d : 4 + (r - g) / d;
  h /= 6;
  if (h < 0)
    h += 1;
  out.h = h * 360;
  return out;
}

void FromHsl(const Hsl &c, std::uint8_t &r, std::uint8_t &g, std::uint8_t &b) {
  // Any out-of-range component gives black.
  if (c.h < 0 || c.h >= 360 || c.s < 0 || c.s > 100 || c.l < 0 || c.l > 100) {
    r = g = b = 0;
    return;
  }
  double ch[3];
  const double h = c.h;
  // Hue is mapped by straight ramps of 4.25 (255 over 60 degrees) between the six primary and
  // secondary colours.
  if (h < 60) {
    ch[0] = 255, ch[1] = h * 4.25, ch[2] = 0;
  } else if (h < 120) {
    ch[0] = 255 - (h - 60) * 4.25, ch[1] = 255, ch[2] = 0;
  } else if (h < 180) {
    ch[0] = 0, ch[1] = 255, ch[2] = (h - 120) * 4.25;
  } else if (h < 240) {
    ch[0] = 0, ch[1] = 255 - (h - 180) * 4.25, ch[2] = 255;
  } else if (h < 300) {
    ch[0] = (h - 240) * 4.25, ch[1] = 0, ch[2] = 255;
  } else {
    ch[0] = 255, ch[1] = 0, ch[2] = 255 - (h - 300) * 4.25;
  }
  const double f = (c.l - 50) / 50;
  std::uint8_t *outs[3] = {&r, &g, &b};
  for (int i = 0; i < 3; ++i) {
    // Lower saturation pulls each channel toward 128: s 100 leaves it alone and s 0 gives 128.
    double v = RoundEven(ch[i] - (ch[i] - 128) * std::abs(c.s - 100) / 100);
    // Lightness above 50 blends toward white and below 50 toward black. With h 0, s 100 and l 75,
    // f is 0.5, so green goes from 0 to 127.5 and rounds to 128.
    v = f > 0 ? v + f * (255 - v) : v + f * v;
    *outs[i] = std::uint8_t(Clamp255(RoundEven(v)));
  }
}

} // namespace

void RecolorPixel(std::uint8_t &r, std::uint8_t &g, std::uint8_t &b, TColor color) {
  // Only hue and saturation are taken from the colour, so shading in the picture survives the
  // recolour.
  const Hsl target = ToHsl(ColorRed(color), ColorGreen(color), ColorBlue(color));
  Hsl pixel = ToHsl(r, g, b);
  pixel.h = target.h;
  pixel.s = target.s;
  FromHsl(pixel, r, g, b);
}

TPngImage CutStateFrame(const TPngImage &strip, int count, int index) {
  return CutFrame(strip, count, index, false);
}

TPngImage CutStateFrameVert(const TPngImage &strip, int count, int index) {
  return CutFrame(strip, count, index, true);
}

bool SplitPng3Hor(const TPngImage &png, int x1, int x2, int alpha, TColor color, TPng3 &pieces) {
  return Split3(png, x1, x2, alpha, color, false, pieces);
}

bool SplitPng3Ver(const TPngImage &png, int y1, int y2, int alpha, TColor color, TPng3 &pieces) {
  return Split3(png, y1, y2, alpha, color, true, pieces);
}

bool SplitPng9(const TPngImage &png, TPoint p1, TPoint p2, int alpha, TColor color, TPng9 &pieces) {
  const TRect inside{0, 0, png.Width(), png.Height()};
  // Both split points must lie inside the image as TRect::contains judges it, with p1 strictly
  // above and left of p2.
  if (png.Empty() || alpha < 0 || alpha > 255 || p1.x >= p2.x || p1.y >= p2.y ||
      !inside.contains(p1) || !inside.contains(p2))
    return false;
  TPngImage source = png;
  source.AddAlpha();
  // Column and row boundaries: piece (row, col) spans xs[col] to xs[col + 1] and ys[row] to ys[row
  // + 1].
  const int xs[4] = {0, p1.x, p2.x, png.Width()};
  const int ys[4] = {0, p1.y, p2.y, png.Height()};
  TPngImage *order[9] = {&pieces.TopLeft,    &pieces.Top,    &pieces.TopRight,
                         &pieces.Left,       &pieces.Centre, &pieces.Right,
                         &pieces.BottomLeft, &pieces.Bottom, &pieces.BottomRight};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      *order[row * 3 + col] =
          CopyRegion(source, {xs[col], ys[row], xs[col + 1], ys[row + 1]}, alpha, color);
  return true;
}

TPngImage TilePng9(int width, int height, const TPng9 &p) {
  // The target must be at least one pixel larger than the two corners along each axis.
  if (width < p.TopLeft.Width() + p.TopRight.Width() + 1 ||
      height < p.TopLeft.Height() + p.BottomLeft.Height() + 1)
    return {};
  TPngImage out(width, height);
  out.SetScale(p.TopLeft.Scale());
  const int left = p.TopLeft.Width(), top = p.TopLeft.Height();
  // Corners keep their size and edges and centre are tiled between them. Pieces are copied in this
  // order, so where sizes differ a later piece overwrites an earlier one.
  const int right = width - p.TopRight.Width(), bottom = height - p.BottomLeft.Height();
  const int leftB = p.BottomLeft.Width(), rightB = width - p.BottomRight.Width();
  TileInto(out, p.TopLeft, {0, 0, left, top});
  TileInto(out, p.Top, {left, 0, right, p.Top.Height()});
  TileInto(out, p.TopRight, {right, 0, width, p.TopRight.Height()});
  TileInto(out, p.BottomLeft, {0, bottom, leftB, height});
  TileInto(out, p.Bottom, {leftB, height - p.Bottom.Height(), rightB, height});
  TileInto(out, p.BottomRight, {rightB, height - p.BottomRight.Height(), width, height});
  TileInto(out, p.Left, {0, top, p.Left.Width(), bottom});
  TileInto(out, p.Centre, {p.Left.Width(), top, width - p.Right.Width(), bottom});
  TileInto(out, p.Right, {width - p.Right.Width(), top, width, bottom});
  return out;
}

// An end-to-end three-piece run along one axis; the target must be longer than both ends.
static TPngImage Tile3(const TPngImage &png, int c1, int c2, int alpha, TColor color, int length,
                       bool vertical) {
  TPng3 p;
  // An empty middle could not fill the span between the ends, so it is refused.
  if (!Split3(png, c1, c2, alpha, color, vertical, p) || p.Middle.Empty())
    return {};
  const int first = vertical ? p.First.Height() : p.First.Width();
  const int last = vertical ? p.Last.Height() : p.Last.Width();
  // For a 30-wide picture cut at 10 and 20 and a length of 55, the middle covers 10 to 45 (three
  // whole copies and 5 columns) and the last piece covers 45 to 55.
  if (length < first + last + 1)
    return {};
  const int across = vertical ? png.Width() : png.Height();
  TPngImage out = vertical ? TPngImage(across, length) : TPngImage(length, across);
  out.SetScale(png.Scale());
  auto span = [&](int from, int to) {
    return vertical ? TRect{0, from, across, to} : TRect{from, 0, to, across};
  };
  TileInto(out, p.First, span(0, first));
  TileInto(out, p.Middle, span(first, length - last));
  TileInto(out, p.Last, span(length - last, length));
  return out;
}

TPngImage TilePng3Hor(const TPngImage &png, int x1, int x2, int alpha, TColor color, int width) {
  return Tile3(png, x1, x2, alpha, color, width, false);
}

TPngImage TilePng3Ver(const TPngImage &png, int y1, int y2, int alpha, TColor color, int height) {
  return Tile3(png, y1, y2, alpha, color, height, true);
}

void DrawTiled9(TDduiSurface &surface, int width, int height, const TPng9 &p) {
  surface.SetSize(width, height);
  // Cleared to transparent because pieces are composed onto it rather than copied.
  surface.Clear(0);
  // Repeats a piece over the area; the last copy of each run is scaled into what remains.
  auto run = [&](const TPngImage &piece, const TRect &area) {
    if (piece.Empty())
      return;
    for (int y = area.top; y < area.bottom; y += piece.Height())
      for (int x = area.left; x < area.right; x += piece.Width()) {
        // The last copy in a run is clipped to the area and DrawPngStretched squeezes the whole
        // piece into it, rather than cropping it.
        const TRect r{x, y, std::min(x + piece.Width(), area.right),
                      std::min(y + piece.Height(), area.bottom)};
        DrawPngStretched(piece, surface, r);
      }
  };
  const int l = p.TopLeft.Width(), t = p.TopLeft.Height();
  const int r = width - p.TopRight.Width(), b = height - p.BottomLeft.Height();
  run(p.TopLeft, {0, 0, l, t});
  run(p.TopRight, {r, 0, width, p.TopRight.Height()});
  run(p.BottomLeft, {0, b, p.BottomLeft.Width(), height});
  run(p.BottomRight,
      {width - p.BottomRight.Width(), height - p.BottomRight.Height(), width, height});
  run(p.Top, {l, 0, r, p.Top.Height()});
  run(p.Bottom,
      {p.BottomLeft.Width(), height - p.Bottom.Height(), width - p.BottomRight.Width(), height});
  run(p.Left, {0, t, p.Left.Width(), b});
  run(p.Right, {width - p.Right.Width(), t, width, b});
  run(p.Centre, {p.Left.Width(), t, width - p.Right.Width(), b});
}

void StretchDraw9(TDduiSurface &surface, const TDduiSurface &skin, const TDduiPadding &split,
                  TSurfaceCombine mode) {
  const int W = surface.Width(), H = surface.Height(), SW = skin.Width(), SH = skin.Height();
  if (!split.HorValid() || !split.VerValid()) {
    skin.StretchTo(surface, {0, 0, W, H}, skin.BoundsRect(), mode);
    return;
  }
  // R and B are cut positions from the skin's left and top, not widths.
  const int L = split.Left, T = split.Top, R = split.Right, B = split.Bottom;
  // The right and bottom strips keep their widths, so they start at WR and HB. A skin 100 by 80
  // with R 90 and B 60, on a 300 by 200 surface, gives WR 290 and HB 180, and the centre {10, 20,
  // 90, 60} stretches to {10, 20, 290, 180}.
  const int WR = W + R - SW, HB = H + B - SH;
  const TRect pieces[9][2] = {
      {{0, 0, L, T}, {0, 0, L, T}},     {{L, 0, R, T}, {L, 0, WR, T}},
      {{R, 0, SW, T}, {WR, 0, W, T}},   {{0, T, L, B}, {0, T, L, HB}},
      {{0, B, L, SH}, {0, HB, L, H}},   {{L, B, R, SH}, {L, HB, WR, H}},
      {{R, B, SW, SH}, {WR, HB, W, H}}, {{R, T, SW, B}, {WR, T, W, HB}},
      {{L, T, R, B}, {L, T, WR, HB}},
  };
  for (const auto &piece : pieces)
    skin.StretchTo(surface, piece[1], piece[0], mode);
}

TPngImage RecolorPng(const TPngImage &png, TColor color, int alpha) {
  if (png.Empty())
    return {};
  // With clNone only the alpha is scaled; alpha is clamped to 0 to 255 first.
  return CopyRegion(png, {0, 0, png.Width(), png.Height()}, std::clamp(alpha, 0, 255), color);
}

void GrayPng(TPngImage &png, int amount) {
  if (png.Empty() || png.ColorType() == TPngColorType::ctGray ||
      png.ColorType() == TPngColorType::ctGrayAlpha)
    return;
  // amount 0 leaves colours nearly as they are (each scaled by 255/256), and 255 replaces them
  // with luminance.
  const int k = std::clamp(amount, 0, 255);
  for (int y = 0; y < png.Height(); ++y)
    for (int x = 0; x < png.Width(); ++x) {
      std::uint8_t *p = png.Pixel(x, y);
      // Pixel (200, 100, 50) gives 60 + 59 + 5.5 = 124.5, which rounds to 124. At amount 255 the
      // grey term is 124 and each channel becomes 124.
      const int lum = RoundEven(0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2]);
      const int grey = RoundEven(lum / 256.0 * (k + 1));
      for (int c = 0; c < 3; ++c)
        p[c] = std::uint8_t(Clamp255(RoundEven(p[c] / 256.0 * (255 - k)) + grey));
    }
}

TPngImage SolidPng(int width, int height, TColor color) {
  TPngImage out(width, height);
  for (int y = 0; y < out.Height(); ++y)
    for (int x = 0; x < out.Width(); ++x) {
      std::uint8_t *p = out.Pixel(x, y);
      // Every pixel is opaque whatever the colour.
      p[0] = ColorRed(color), p[1] = ColorGreen(color), p[2] = ColorBlue(color), p[3] = 255;
    }
  return out;
}

void RestoreRect(TDduiSurface &surface, const TDduiSurface &snapshot, const TRect &logical) {
  // The snapshot's pixel (0, 0) lines up with the device rectangle's top-left corner, as
  // CopySurfaceRect lays it out for the same logical rectangle.
  const TRect rect = surface.ToDevice(logical);
  const TRect r = rect.intersected(surface.BoundsRect());
  // The usual case, a snapshot that covers the rectangle: whole rows at a time.
  if (snapshot.ClippedRect().intersected(r.translated(-rect.left, -rect.top)) ==
      r.translated(-rect.left, -rect.top)) {
    for (int y = r.top; y < r.bottom; ++y)
      std::memcpy(surface.Row(y) + r.left, snapshot.Row(y - rect.top) + (r.left - rect.left),
                  std::size_t(r.width()) * 4);
    return;
  }
  for (int y = r.top; y < r.bottom; ++y) {
    std::uint32_t *dst = surface.Row(y);
    for (int x = r.left; x < r.right; ++x)
      dst[x] = snapshot.Pixel(x - rect.left, y - rect.top);
  }
}

void CopySurfaceRect(TDduiSurface &target, const TDduiSurface &surface, const TRect &logical) {
  const TRect rect = surface.ToDevice(logical);
  // The target is sized to the whole device rectangle, even where it runs off the surface, and
  // takes the surface's density.
  target.SetSize(rect.width(), rect.height());
  target.Scale = surface.Scale;
  // When the rectangle lies wholly within the surface's clip, rows are copied whole; otherwise
  // each pixel is read through Pixel.
  if (surface.ClippedRect().intersected(rect) == rect) {
    for (int y = 0; y < target.Height(); ++y)
      std::memcpy(target.Row(y), surface.Row(rect.top + y) + rect.left,
                  std::size_t(rect.width()) * 4);
    return;
  }
  for (int y = 0; y < target.Height(); ++y) {
    std::uint32_t *dst = target.Row(y);
    for (int x = 0; x < target.Width(); ++x)
      dst[x] = surface.Pixel(rect.left + x, rect.top + y);
  }
}

void FadeRect(TDduiSurface &surface, const TRect &rect, int alpha) {
  const unsigned a = unsigned(std::clamp(alpha, 0, 255));
  const TRect r = surface.ToDevice(rect).intersected(surface.BoundsRect());
  // Colour channels round to nearest and alpha truncates. At alpha 128 a channel of 255 becomes
  // 128 and an alpha of 255 becomes 128.
  auto scale = [a](unsigned c) { return (c * a + 127) / 255; };
  for (int y = r.top; y < r.bottom; ++y) {
    std::uint32_t *row = surface.Row(y);
    for (int x = r.left; x < r.right; ++x) {
      const std::uint32_t p = row[x];
      row[x] = (((p >> 24) * a / 255) << 24) | (scale((p >> 16) & 0xFF) << 16) |
               (scale((p >> 8) & 0xFF) << 8) | scale(p & 0xFF);
    }
  }
}

void FillSurfaceRect(TDduiSurface &surface, const TRect &rect, std::uint32_t argb) {
  surface.FillRect(surface.ToDevice(rect), argb);
}

void SetRectAlpha(TDduiSurface &surface, const TRect &rect, int alpha) {
  const std::uint32_t a = std::uint32_t(std::clamp(alpha, 0, 255)) << 24;
  const TRect r = surface.ToDevice(rect).intersected(surface.BoundsRect());
  for (int y = r.top; y < r.bottom; ++y) {
    std::uint32_t *row = surface.Row(y);
    for (int x = r.left; x < r.right; ++x)
      row[x] = (row[x] & 0x00FFFFFF) | a;
  }
}

namespace {

// The source rectangle of the image stretched (nearest neighbour) onto a device rectangle.
void StretchRegion(const TPngImage &png, const TRect &source, TDduiSurface &canvas,
                   const TRect &rect) {
  if (source.isEmpty() || rect.isEmpty())
    return;
  // Source indices are taken from the unclipped rectangle, so clipping cuts the picture off
  // without shifting it.
  const TRect clip = rect.intersected(canvas.ClippedRect());
  for (int y = clip.top; y < clip.bottom; ++y) {
    const int sy = source.top + NearestIndex(y - rect.top, source.height(), rect.height());
    std::uint32_t *row = canvas.Row(y);
    for (int x = clip.left; x < clip.right; ++x)
      ComposePixel(
          png.Pixel(source.left + NearestIndex(x - rect.left, source.width(), rect.width()), sy),
          row[x]);
  }
}

} // namespace

void DrawPngStretched(const TPngImage &png, TDduiSurface &canvas, const TRect &logical) {
  if (png.Empty() || logical.isEmpty())
    return;
  StretchRegion(png, {0, 0, png.Width(), png.Height()}, canvas, canvas.ToDevice(logical));
}

void DrawPngAt(const TPngImage &png, TDduiSurface &canvas, const TRect &logical) {
  if (png.Empty() || logical.isEmpty())
    return;
  const TRect rect = canvas.ToDevice(logical);
  // Example: a picture of scale 2, 40 by 40, in a 10-by-10 logical rectangle takes its top-left 20
  // by 20 into the device rectangle. At 30 by 30 logical it does not fit, and the whole picture is
  // stretched.
  if (png.Scale() != canvas.Scale) {
    // A picture made for another density: the part a same-density picture would show,
    // resampled to the device rectangle.
    const double k = png.Scale();
    const TRect part{0, 0, std::min(png.Width(), int(std::lround(logical.width() * k))),
                     std::min(png.Height(), int(std::lround(logical.height() * k)))};
    const bool fits = logical.width() * k <= png.Width() && logical.height() * k <= png.Height();
    StretchRegion(png, fits ? part : TRect{0, 0, png.Width(), png.Height()}, canvas, rect);
    return;
  }
  // At fractional densities a rectangle's rounded edges may miss the picture's size by a
  // pixel; the picture is then fitted rather than cropped, so no border column is lost.
  const bool roundingOnly =
      canvas.Scale != 1 && png.Width() - rect.width() <= 1 && png.Height() - rect.height() <= 1;
  if (rect.width() > png.Width() || rect.height() > png.Height() || roundingOnly) {
    StretchRegion(png, {0, 0, png.Width(), png.Height()}, canvas, rect);
    return;
  }
  // The picture is drawn at its own size from the rectangle's top-left, cropped by the rectangle
  // and the clip.
  const TRect clip = rect.intersected(canvas.ClippedRect());
  for (int y = clip.top; y < clip.bottom; ++y) {
    std::uint32_t *row = canvas.Row(y);
    for (int x = clip.left; x < clip.right; ++x)
      ComposePixel(png.Pixel(x - rect.left, y - rect.top), row[x]);
  }
}

TDduiSurface PngToSurface(const TPngImage &png) {
  TDduiSurface out(png.Width(), png.Height());
  out.Clear(0);
  const TRect all = out.BoundsRect();
  // StretchRegion works in device pixels, so setting Scale afterwards does not change what is
  // drawn.
  StretchRegion(png, all, out, all);
  out.Scale = png.Scale();
  return out;
}

TPngImage SurfaceToPng(const TDduiSurface &surface) {
  TPngImage out(surface.Width(), surface.Height());
  out.SetScale(surface.Scale);
  for (int y = 0; y < surface.Height(); ++y)
    for (int x = 0; x < surface.Width(); ++x) {
      const std::uint32_t p = surface.Row(y)[x];
      std::uint8_t *d = out.Pixel(x, y);
      // Unpacks ARGB back into red, green, blue and alpha bytes as stored, with no other change.
      d[0] = (p >> 16) & 0xFF, d[1] = (p >> 8) & 0xFF, d[2] = p & 0xFF, d[3] = p >> 24;
    }
  return out;
}

} // namespace tarvo::ddui
