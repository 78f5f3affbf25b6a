/*
 * Draws a skinned progress bar, across or upwards, in layers: DrawTo lays the background over the
 * whole length, then the loaded part, then the done part, then an optional moving stripe and the
 * percentage text. The setters keep position and load inside [min, max] and invalidate only on
 * change. FilledLength turns a value into a logical length, and DrawPart composes each picture to
 * that length through Compose. The timer bumps the offset that shifts the stripe.
 */
#include "DDUIProgress.h"
#include "DDUIImage.h"
#include "DDUISkin.h"

#include "platform/Application.h"

#include <algorithm>
#include <cmath>

namespace tarvo::ddui {

using namespace platform;

TDDUIProgress::TDDUIProgress(TDduiControl *parent) : TDduiGraphicControl(parent) {
  RepaintOnStateChange = false;
  SetBounds(0, 0, 200, 16);
  // Each tick moves the stripe one pixel further and repaints; the timer runs only while
  // SetAniActive has turned it on.
  timer_ = std::make_unique<Timer>([this] {
    ++aniOffset_;
    Invalidate();
  });
}

TDDUIProgress::~TDDUIProgress() = default;

void TDDUIProgress::SetRange(int min, int max) {
  min_ = min;
  // A max below min is raised to min, so the range is never inverted; position and load are then
  // pulled back inside it.
  max_ = std::max(min, max);
  position_ = std::clamp(position_, min_, max_);
  load_ = std::clamp(load_, min_, max_);
  Invalidate();
}

void TDDUIProgress::SetPosition(int position) {
  position = std::clamp(position, min_, max_);
  if (position == position_)
    return;
  position_ = position;
  Invalidate();
}

void TDDUIProgress::SetLoadValue(int value) {
  value = std::clamp(value, min_, max_);
  if (value == load_)
    return;
  load_ = value;
  Invalidate();
}

void TDDUIProgress::SetAniActive(bool on) {
  aniActive_ = on;
  if (on)
    timer_->start(DrawInterval);
  else
    timer_->stop();
  Invalidate();
}

int TDDUIProgress::FilledLength(int value) const {
  const int length = kind == TProgressKind::TpHor ? Width() : Height();
  // An empty range fills nothing, which also keeps the division below from dividing by zero.
  if (max_ == min_)
    return 0;
  // Example: range 10..110 on a bar 200 wide with value 35 gives (35 - 10) * 200 / 100 = 50.
  return int(std::lround(double(value - min_) * length / (max_ - min_)));
}

std::string TDDUIProgress::PercentText() const {
  // Example: range 0..3 at position 1 gives 33.33, rounded to 33, so the text is AheadPrecentStr
  // followed by 33%.
  const long percent = max_ == min_ ? 0 : std::lround(100.0 * (position_ - min_) / (max_ - min_));
  return AheadPrecentStr + std::to_string(percent) + "%";
}

const TPngImage &TDDUIProgress::FrontPicture() const {
  // The pass picture is checked first, so it wins when both levels are reached; an empty level
  // picture falls through to the next choice.
  if (Passlevel > 0 && position_ >= Passlevel && !imgpass.Empty())
    return imgpass;
  if (WarningLevel > 0 && position_ >= WarningLevel && !imgWarning.Empty())
    return imgWarning;
  return ImgFront;
}

namespace {

// The bottom rows of a picture.
TPngImage BottomRows(const TPngImage &png, int rows) {
  rows = std::clamp(rows, 0, png.Height());
  TPngImage out(png.Width(), rows);
  out.SetScale(png.Scale());
  // Copies whole rows, four bytes per pixel, from the bottom of the source into the output from
  // its top down.
  for (int y = 0; y < rows; ++y)
    std::copy(png.Pixel(0, png.Height() - rows + y),
              png.Pixel(0, png.Height() - rows + y) + std::size_t(png.Width()) * 4,
              out.Pixel(0, y));
  return out;
}

} // namespace

// The picture composed to a length along the bar: ends kept, the middle repeated.
TPngImage TDDUIProgress::Compose(const TPngImage &picture, int length, double scale) const {
  const TPngImage dense = MatchScale(picture, scale);
  // Split points are logical and become device pixels at the surface's scale; for example, a split
  // of 6 at scale 1.5 becomes 9.
  const auto device = [scale](int v) { return int(std::lround(v * scale)); };
  TPngImage out;
  if (kind == TProgressKind::TpHor && ImgSplit.Left < ImgSplit.Right)
    out = TilePng3Hor(dense, device(ImgSplit.Left), device(ImgSplit.Right), 255, clNone,
                      device(length));
  else if (kind == TProgressKind::TpVer && ImgSplit.Top < ImgSplit.Bottom)
    out = TilePng3Ver(dense, device(ImgSplit.Top), device(ImgSplit.Bottom), 255, clNone,
                      device(length));
  return out.Empty() ? dense : out; // too short for its ends, or no split: stretched
}

// A part of the bar from its start (the left, or the bottom upwards) of the given length.
void TDDUIProgress::DrawPart(TDduiSurface &surface, const TPngImage &picture, int length,
                             bool whole) {
  if (picture.Empty() || length <= 0)
    return;
  const TRect r = CachedRect();
  const bool across = kind == TProgressKind::TpHor;
  const int full = across ? Width() : Height();
  // Vertical parts grow from the bottom edge upwards, horizontal ones from the left edge.
  const TRect part = across ? TRect{r.left, r.top, r.left + length, r.bottom}
                            : TRect{r.left, r.bottom - length, r.right, r.bottom};
  // A whole-bar front picture is composed at the full length and then cut; any other picture is
  // composed to the part's own length.
  TPngImage composed = Compose(picture, whole ? full : length, surface.Scale);
  if (whole && !across) // revealed from the bottom
    composed = BottomRows(composed, int(std::lround(length * surface.Scale)));
  // A whole-bar picture cut at the part's end shows as it is; a composed one fills the part.
  if (whole)
    DrawPngAt(composed, surface, part);
  else
    DrawPngStretched(composed, surface, part);
}

void TDDUIProgress::DrawTo(TDduiSurface &surface) {
  const TRect r = CachedRect();
  // The background always spans the whole bar, whatever the values.
  DrawPart(surface, ImgBack, kind == TProgressKind::TpHor ? Width() : Height(), false);
  DrawPart(surface, ImgLoad, FilledLength(load_), false);
  const int done = FilledLength(position_);
  DrawPart(surface, FrontPicture(), done, UseFrontWhole);
  if (aniActive_ && !ImgAni.Empty() && done > 0) {
    // The stripe repeats along the done part, shifted a pixel per tick.
    const TSize stripe = LogicalSize(ImgAni);
    const bool across = kind == TProgressKind::TpHor;
    const int step = std::max(1, across ? stripe.width : stripe.height);
    const TRect doneRect = across ? TRect{r.left, r.top, r.left + done, r.bottom}
                                  : TRect{r.left, r.bottom - done, r.right, r.bottom};
    // The first piece starts up to one step before the done part, so the offset slides the
    // pattern. With a step of 8 and an offset of 13, pieces start at -3, 5, 13 and so on.
    for (int at = -step + aniOffset_ % step; at < done; at += step) {
      const TRect piece =
          across ? TRect::fromSize(r.left + at, r.top, stripe.width, Height())
                 : TRect::fromSize(r.left, r.bottom - at - stripe.height, Width(), stripe.height);
      const TRect shown = piece.intersected(doneRect);
      // Only pieces lying wholly inside the done part are drawn, so a piece crossing either end is
      // left out.
      if (shown == piece)
        DrawPngStretched(ImgAni, surface, piece);
    }
  }
  if (ShowPrecent) {
    DrawSurfaceText(surface, Font, r, tfCenter | tfVCenter | tfSingleLine | tfNoPrefix,
                    PercentText());
  }
}

} // namespace tarvo::ddui
