/*
 * Loads skin rasters at the density chosen for the screen, brings them to the surface's density
 * and composes state frames to a control's logical size. MatchScale resamples by logical size,
 * averaging covered areas when shrinking and taking nearest pixels when growing; PrepareImage then
 * slices nine ways, slices three ways and fits the height, or passes the picture through.
 */
#include "DDUISkin.h"

#include <cmath>
#include <cstdio>

namespace tarvo::ddui {

namespace {

// Logical to device pixels, rounded: 17 at 1.25 is 21.25, so 21.
int Scaled(int logical, double scale) {
  return int(std::lround(logical * scale));
}

// One channel sum over the source area that a target pixel covers, weighted by coverage and by
// alpha so that transparent pixels lend no colour.
void AveragePixel(const TPngImage &png, double x0, double y0, double x1, double y1,
                  std::uint8_t *out) {
  // Colour sums weight each pixel by alpha times coverage and are divided by the alpha sum; alpha
  // is the alpha sum over the coverage, so a fully transparent area comes out black and clear.
  double sum[4] = {0, 0, 0, 0}, weight = 0;
  for (int y = int(std::floor(y0)); y < int(std::ceil(y1)) && y < png.Height(); ++y) {
    const double wy = std::min<double>(y + 1, y1) - std::max<double>(y, y0);
    for (int x = int(std::floor(x0)); x < int(std::ceil(x1)) && x < png.Width(); ++x) {
      const double w = wy * (std::min<double>(x + 1, x1) - std::max<double>(x, x0));
      const std::uint8_t *p = png.Pixel(x, y);
      const double a = p[3] * w;
      for (int c = 0; c < 3; ++c)
        sum[c] += p[c] * a;
      sum[3] += a;
      weight += w;
    }
  }
  for (int c = 0; c < 3; ++c)
    out[c] = sum[3] > 0 ? std::uint8_t(std::lround(sum[c] / sum[3])) : 0;
  out[3] = weight > 0 ? std::uint8_t(std::lround(sum[3] / weight)) : 0;
}

TPngImage Resample(const TPngImage &png, int width, int height) {
  TPngImage out(width, height);
  const double kx = double(png.Width()) / width, ky = double(png.Height()) / height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Nearest pixel only when neither axis shrinks; if either does, both are averaged. Shrinking
      // 10 pixels to 4, target 1 covers 2.5 to 5: half of pixel 2 and all of pixels 3 and 4.
      if (kx <= 1 && ky <= 1) {
        // The source pixel under the target pixel's centre, so every source pixel repeats
        // equally often.
        const std::uint8_t *p = png.Pixel(std::min(png.Width() - 1, int((x + 0.5) * kx)),
                                          std::min(png.Height() - 1, int((y + 0.5) * ky)));
        std::copy(p, p + 4, out.Pixel(x, y));
      } else {
        AveragePixel(png, x * kx, y * ky, (x + 1) * kx, (y + 1) * ky, out.Pixel(x, y));
      }
    }
  return out;
}

// The picture brought to a height by its top and bottom halves: the middle rows are left out or
// the middle row repeated, so both edges and their corners stay whole.
TPngImage FitHeight(const TPngImage &png, int height) {
  if (png.Empty() || height <= 0 || png.Height() == height)
    return png;
  TPngImage out(png.Width(), height);
  out.SetScale(png.Scale());
  // Shrinking 10 rows to 6 takes rows 0, 1, 2, 7, 8, 9; growing them to 14 takes rows 0 to 5, row
  // 5 four more times, then rows 6 to 9.
  const int middle = png.Height() / 2;
  for (int y = 0; y < height; ++y) {
    const int from =
        y < height / 2 ? std::min(y, middle) : std::max(png.Height() - (height - y), middle);
    std::copy(png.Pixel(0, from), png.Pixel(0, from) + 4 * png.Width(), out.Pixel(0, y));
  }
  return out;
}

bool FileLoads(TPngImage &png, const std::string &path, double scale) {
  if (!png.LoadFromFile(path))
    return false;
  png.AddAlpha();
  // The recorded Scale is the density the file was rasterised at, which LogicalSize and MatchScale
  // divide by.
  png.SetScale(scale);
  return true;
}

} // namespace

std::string SkinFileName(const std::string &name, double scale) {
  if (scale == 1)
    return name + ".png";
  char ratio[16];
  std::snprintf(ratio, sizeof ratio, "%g", scale);
  return name + "@" + ratio + "x.png";
}

double SkinScaleFor(double screenScale) {
  // The small tolerance keeps a screen scale a hair under a listed density from skipping to the
  // next one; 1.3 loads 1.5, and 3.5 loads the highest, 3.
  for (double s : kSkinScales)
    if (s >= screenScale - 1e-6)
      return s;
  return kSkinScales[std::size(kSkinScales) - 1];
}

bool LoadSkin(TPngImage &png, const std::string &dir, const std::string &name, double screenScale,
              std::string *error) {
  const double scale = SkinScaleFor(screenScale);
  // The plain file is tried second, so at density 1 both tries read the same file; the error names
  // the plain file.
  if (FileLoads(png, dir + "/" + SkinFileName(name, scale), scale) ||
      FileLoads(png, dir + "/" + SkinFileName(name, 1), 1))
    return true;
  if (error)
    *error = "cannot read skin " + dir + "/" + SkinFileName(name, 1);
  return false;
}

TSize LogicalSize(const TPngImage &png) {
  return {int(std::lround(png.Width() / png.Scale())),
          int(std::lround(png.Height() / png.Scale()))};
}

TPngImage MatchScale(const TPngImage &png, double scale) {
  if (png.Empty() || png.Scale() == scale)
    return png;
  const TSize logical = LogicalSize(png);
  // Keeps the logical size and sets the pixel count for the new density, never below one pixel.
  TPngImage out = Resample(png, std::max(1, Scaled(logical.width, scale)),
                           std::max(1, Scaled(logical.height, scale)));
  out.SetScale(scale);
  return out;
}

TPngImage PrepareImage(const TPngImage &png, const TDduiPadding &split, TSize logicalSize,
                       double scale) {
  if (png.Empty())
    return {};
  const TPngImage dense = MatchScale(png, scale);
  const int w = Scaled(logicalSize.width, scale), h = Scaled(logicalSize.height, scale);
  const int l = Scaled(split.Left, scale), t = Scaled(split.Top, scale);
  const int r = Scaled(split.Right, scale), b = Scaled(split.Bottom, scale);
  if (split.HorValid() && split.VerValid()) {
    TPng9 pieces;
    // A split the picture cannot take yields an empty picture.
    if (!SplitPng9(dense, {l, t}, {r, b}, 255, clNone, pieces))
      return {};
    return TilePng9(w, h, pieces);
  }
  if (split.HorValid())
    return FitHeight(TilePng3Hor(dense, l, r, 255, clNone, w), h);
  // Without a horizontal split the picture is only brought to the density, not to the logical
  // size.
  return dense;
}

TPngImage PrepareFrame(const TPngImage &strip, int count, int index, const TDduiPadding &split,
                       TSize logicalSize, double scale) {
  return PrepareImage(CutStateFrame(strip, count, index), split, logicalSize, scale);
}

} // namespace tarvo::ddui
