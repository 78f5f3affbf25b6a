/*
 * Implements a skinned scroll bar that can draw itself or be painted into a host's surface.
 * SetScrollRes and SetBarKind rebuild the cut state frames through Prepare, which also drops the
 * composed-picture caches and resizes the bar across its length. The range lives in range_,
 * normalised by SetRange, and the geometry is recomputed from LayoutInput and range_ before any
 * hit test or drawing. A press picks a part: the thumb is dragged through MouseMove, while buttons
 * and page areas step at once and then repeat on the timer. Every user scroll goes through
 * ScrollTo.
 */
#include "DDUIScrollBar.h"
#include "DDUIForm.h"
#include "DDUIImage.h"
#include "DDUISkin.h"

#include "platform/Application.h"

#include <algorithm>
#include <cmath>

namespace tarvo::ddui {

namespace {

// A part composed three ways along the bar to a logical length, at the given density; a part
// without a valid split is left to be stretched.
TPngImage ComposeAlong(const TPngImage &frame, bool vertical, const TDduiPadding &split, int length,
                       double scale) {
  // The frame is first matched to the target scale, and the logical split points and length are
  // then turned into device pixels.
  const TPngImage dense = MatchScale(frame, scale);
  const auto device = [scale](int logical) { return int(std::lround(logical * scale)); };
  const TPngImage out = vertical ? TilePng3Ver(dense, device(split.Top), device(split.Bottom), 255,
                                               clNone, device(length))
                                 : TilePng3Hor(dense, device(split.Left), device(split.Right), 255,
                                               clNone, device(length));
  // When tiling yields nothing, the matched frame is returned whole, to be stretched when drawn.
  return out.Empty() ? dense : out;
}

unsigned Bit(TScrollPart part) {
  // One bit per part in the hover mask hovered_.
  return 1u << unsigned(part);
}

// Hover order decides which part a press takes when parts overlap.
constexpr TScrollPart kPressOrder[] = {TScrollPart::spBtnLT, TScrollPart::spBtnRB,
                                       TScrollPart::spSlider, TScrollPart::spPageBefore,
                                       TScrollPart::spPageAfter};

} // namespace

TDDUIScrollBar::TDDUIScrollBar(TDduiControl *parent) : TDduiParentControl(parent) {
  SetBounds(0, 0, 15, 200);
  // The timer drives button and page auto-repeat through RepeatTick.
  repeat_ = std::make_unique<platform::Timer>([this] { RepeatTick(); });
}

TDDUIScrollBar::~TDDUIScrollBar() = default;

// --- skin ------------------------------------------------------------------------------------

void TDDUIScrollBar::SetScrollRes(const TDDUIScrollBarRes &res) {
  Skin = res;
  Prepare();
}

void TDDUIScrollBar::Prepare() {
  const bool stacked = Skin.SplitMode == TSplitMode::SmVer;
  btnLT_ = CutStateFrames(Skin.ImgBtnLT, Skin.BtnStateCount, stacked);
  btnRB_ = CutStateFrames(Skin.ImgBtnRB, Skin.BtnStateCount, stacked);
  TPngImage back = Skin.ImgBack;
  back.AddAlpha();
  back_ = CutStateFrames(back, Skin.BackStateCount, stacked, true);
  slider_ = CutStateFrames(Skin.ImgSlider, Skin.SliderStateCount, stacked);
  center_ = CutStateFrames(Skin.ImgCenter, Skin.CenterStateCount, stacked);
  // -1 never equals a real length or size, so the next draw recomposes both the track and the
  // thumb.
  backComposedLength_ = -1;
  sliderComposedSize_ = {-1, -1};
  // Sizing comes after cutting, because the new frames decide the bar's width or height.
  SizeToSkin();
  RequestRedraw();
}

// A vertical bar is as wide as its skin, a horizontal one as high.
void TDDUIScrollBar::SizeToSkin() {
  const bool vertical = kind_ == TScrollBarKind::skVer;
  // A vertical bar takes the button width first, and the track picture's width overrides it; a
  // horizontal bar takes only the track picture's height. Without pictures the current size stays.
  int across = vertical ? Width() : Height();
  if (vertical && !btnLT_.Empty())
    across = LogicalSize(btnLT_[psNormal]).width;
  if (!back_.Empty())
    across = vertical ? LogicalSize(back_[psNormal]).width : LogicalSize(back_[psNormal]).height;
  if (vertical)
    SetBounds(Left(), Top(), across, Height());
  else
    SetBounds(Left(), Top(), Width(), across);
}

void TDDUIScrollBar::SetBarKind(TScrollBarKind kind) {
  if (kind == kind_)
    return;
  kind_ = kind;
  Prepare();
}

// --- range -----------------------------------------------------------------------------------

void TDDUIScrollBar::SetMin(int value) {
  // A new minimum above the maximum drags the maximum up with it.
  SetRange(value, std::max(value, range_.Max), range_.PageSize);
}

void TDDUIScrollBar::SetMax(int value) {
  // A new maximum below the minimum drags the minimum down with it.
  SetRange(std::min(value, range_.Min), value, range_.PageSize);
}

void TDDUIScrollBar::SetPageSize(int value) {
  // Negative page sizes are ignored.
  if (value < 0)
    return;
  SetRange(range_.Min, range_.Max, value);
}

void TDDUIScrollBar::SetRange(int min, int max, int pageSize) {
  TScrollRange next = range_;
  next.Min = min;
  next.Max = std::max(min, max);
  // The page can cover at most the whole range: with min 0 and max 9, a page of 50 becomes 10.
  next.PageSize = std::clamp(pageSize, 0, next.Max - next.Min + 1);
  // The position is pulled back inside the range, since the range may have shrunk.
  next.Position = std::clamp(next.Position, next.Min, next.LastPosition());
  if (next.Min == range_.Min && next.Max == range_.Max && next.PageSize == range_.PageSize &&
      next.Position == range_.Position)
    return;
  range_ = next;
  RequestRedraw();
}

void TDDUIScrollBar::SetPosition(int value) {
  SetPositionValue(value);
}

void TDDUIScrollBar::SetPositionValue(int value) {
  // Sets the value directly, without calling OnScroll; only a change redraws.
  value = std::clamp(value, range_.Min, range_.LastPosition());
  if (value == range_.Position)
    return;
  range_.Position = value;
  RequestRedraw();
}

void TDDUIScrollBar::ScrollTo(int value) {
  value = std::clamp(value, range_.Min, range_.LastPosition());
  // User scrolls pass the clamped target to OnScroll before storing it; an unchanged value still
  // reaches the handler.
  if (OnScroll)
    OnScroll(this, value);
  SetPositionValue(value);
}

// --- geometry --------------------------------------------------------------------------------

TScrollLayoutInput TDDUIScrollBar::LayoutInput() const {
  TScrollLayoutInput in;
  in.Kind = kind_;
  in.Bar = {Width(), Height()};
  // Buttons take space only when shown and when both pictures exist; otherwise their sizes stay at
  // the defaults.
  if (Skin.ShowButton && !btnLT_.Empty() && !btnRB_.Empty()) {
    in.BtnLT = LogicalSize(btnLT_[psNormal]);
    in.BtnRB = LogicalSize(btnRB_[psNormal]);
  }
  in.JoinButton = Skin.JoinButton;
  in.BtnOffset = Skin.BtnoffSet;
  // Only a vertical bar passes the thumb picture's width to the layout.
  if (kind_ == TScrollBarKind::skVer && !slider_.Empty())
    in.SliderPictureWidth = LogicalSize(slider_[psNormal]).width;
  return in;
}

void TDDUIScrollBar::UpdateGeometry() {
  geometry_ = ComputeScrollGeometry(LayoutInput(), range_);
  // Clearing the page areas as well means that neither hover nor press can page while the thumb
  // has no picture.
  if (slider_.Empty())
    geometry_.Slider = geometry_.PageBefore = geometry_.PageAfter = {}; // no picture, no thumb
}

const TScrollGeometry &TDDUIScrollBar::Geometry() {
  // Recomputed on every call, so the result follows the latest size, range and skin.
  UpdateGeometry();
  return geometry_;
}

void TDDUIScrollBar::Resized() {
  // Only the track cache depends on the bar's length; the thumb cache is checked against the
  // thumb's own size when drawn.
  backComposedLength_ = -1;
}

// --- state -----------------------------------------------------------------------------------

bool TDDUIScrollBar::PartHovered(TScrollPart part) const {
  return hovered_ & Bit(part);
}

void TDDUIScrollBar::RequestRedraw() {
  // A hosted bar asks its host to repaint through OnNeedRepaint instead of invalidating itself.
  if (Hosted) {
    if (OnNeedRepaint)
      OnNeedRepaint(this);
    return;
  }
  Invalidate();
}

// Updates the hover marks for a point; answers whether any changed.
bool TDDUIScrollBar::UpdateHover(TPoint p, bool pageAreasOnly) {
  UpdateGeometry();
  const std::pair<TScrollPart, TRect> parts[] = {{TScrollPart::spBtnLT, geometry_.BtnLT},
                                                 {TScrollPart::spBtnRB, geometry_.BtnRB},
                                                 {TScrollPart::spSlider, geometry_.Slider},
                                                 {TScrollPart::spPageBefore, geometry_.PageBefore},
                                                 {TScrollPart::spPageAfter, geometry_.PageAfter}};
  // Starting from the current mask keeps the bits of skipped parts when only page areas are
  // updated.
  unsigned next = hovered_;
  for (const auto &[part, rect] : parts) {
    if (pageAreasOnly && part != TScrollPart::spPageBefore && part != TScrollPart::spPageAfter)
      continue;
    next = rect.contains(p) ? next | Bit(part) : next & ~Bit(part);
  }
  const bool changed = next != hovered_;
  hovered_ = next;
  return changed;
}

// --- pointer ---------------------------------------------------------------------------------

void TDDUIScrollBar::MouseMove(TShiftState shift, int x, int y) {
  lastPointer_ = {x, y};
  // Drags only while the thumb is grabbed and the left button is still held; otherwise the move
  // only updates hover.
  if (grab_ >= 0 && (shift & platform::modLeftButton)) {
    Drag({x, y});
  } else if (UpdateHover({x, y}, false)) {
    RequestRedraw();
  }
  if (OnMouseMove)
    OnMouseMove(this, shift, x, y);
}

void TDDUIScrollBar::Drag(TPoint p) {
  UpdateGeometry();
  const int along = kind_ == TScrollBarKind::skVer ? p.y : p.x;
  // Keeps the thumb's leading edge on the track. With TrackStart 15, Free 100 and a grab of 5, a
  // pointer at 200 gives 195, which is clamped to 115.
  const int start =
      std::clamp(along - grab_, geometry_.TrackStart, geometry_.TrackStart + geometry_.Free);
  const int position = geometry_.PixelToPosition(range_, start);
  int offered = position;
  if (OnScroll)
    OnScroll(this, offered);
  SetPositionValue(position);
}

void TDDUIScrollBar::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseDown)
    OnMouseDown(this, button, shift, x, y);
  if (button != TMouseButton::Left)
    return;
  // Taking focus on a press lets the wheel work later, since MouseWheel ignores an unfocused bar.
  if (TopLayer())
    TopLayer()->SetFocusedControl(this);
  lastPointer_ = {x, y};
  UpdateHover({x, y}, false);
  pressed_ = TScrollPart::spNone;
  // The first hovered part in kPressOrder takes the press, so buttons win over the thumb and the
  // thumb wins over the page areas.
  for (TScrollPart part : kPressOrder)
    if (PartHovered(part)) {
      pressed_ = part;
      break;
    }
  if (pressed_ == TScrollPart::spNone)
    return;
  if (pressed_ == TScrollPart::spSlider) {
    // grab_ keeps the press's distance from the thumb's leading edge, so dragging moves the thumb
    // without a jump. For example, a press at 45 on a thumb starting at 40 sets grab_ to 5.
    grab_ = (kind_ == TScrollBarKind::skVer ? y : x) -
            (kind_ == TScrollBarKind::skVer ? geometry_.Slider.top : geometry_.Slider.left);
    RequestRedraw();
    return;
  }
  RequestRedraw();
  // A button or page press steps once at once and then repeats.
  StartRepeat();
}

void TDDUIScrollBar::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseUp)
    OnMouseUp(this, button, shift, x, y);
  if (button != TMouseButton::Left)
    return;
  const bool hadMark = pressed_ != TScrollPart::spNone;
  pressed_ = TScrollPart::spNone;
  StopRepeat();
  // Hands the final position to OnScroll once more after release; the position itself does not
  // change.
  ScrollTo(range_.Position);
  // -1 marks that no thumb is grabbed, which ends any drag.
  grab_ = -1;
  UpdateHover({x, y}, false);
  if (hadMark)
    RequestRedraw();
}

void TDDUIScrollBar::MouseLeave() {
  const bool any = hovered_ != 0;
  hovered_ = 0;
  // No redraw happens while the thumb is grabbed.
  if (any && grab_ < 0)
    RequestRedraw();
  if (OnMouseLeave)
    OnMouseLeave(this);
}

bool TDDUIScrollBar::MouseWheel(int delta, TShiftState, int, int) {
  // An unfocused bar answers false, leaving the wheel to others.
  if (!Focused())
    return false;
  WheelStep(delta);
  return true;
}

void TDDUIScrollBar::WheelStep(int delta) {
  if (delta == 0)
    return;
  // Each notch moves SmallChange whatever its size; a negative delta moves towards larger
  // positions.
  const int step = delta < 0 ? SmallChange : -SmallChange;
  const int next = std::clamp(range_.Position + step, range_.Min, range_.LastPosition());
  if (next != range_.Position)
    ScrollTo(next); // the handler sees the value before it is applied, so hosts repaint once
}

void TDDUIScrollBar::FocusChanged(bool focused) {
  // Reports the loss only when the bar is no longer focused after the change.
  if (!focused && !Focused() && OnLostFocus)
    OnLostFocus(this);
}

// --- auto-repeat -----------------------------------------------------------------------------

void TDDUIScrollBar::StartRepeat() {
  repeatStarted_ = false;
  // The first step happens at once; the timer then waits the platform's keyboard repeat delay.
  RepeatStep();
  if (pressed_ != TScrollPart::spNone)
    repeat_->start(platform::keyboardRepeatDelay());
}

void TDDUIScrollBar::StopRepeat() {
  repeat_->stop();
  repeatStarted_ = false;
}

bool TDDUIScrollBar::Repeating() const {
  return repeat_->isActive();
}

void TDDUIScrollBar::RepeatTick() {
  // The first tick switches the timer to the keyboard repeat rate; for example, a rate of 30 gives
  // an interval of 33. The max keeps a rate of 0 from dividing by zero.
  if (!repeatStarted_) {
    repeatStarted_ = true;
    repeat_->start(int(std::lround(1000.0 / std::max(1, platform::keyboardRepeatRate()))));
  }
  try {
    RepeatStep();
  } catch (...) {
    StopRepeat(); // a failing handler must not leave the bar scrolling on its own
  }
}

void TDDUIScrollBar::RepeatStep() {
  int next = range_.Position;
  if (pressed_ == TScrollPart::spBtnLT || pressed_ == TScrollPart::spBtnRB) {
    // A button steps only while the pointer is still over it, so sliding off pauses the repeat
    // until the pointer returns.
    if (!PartHovered(pressed_))
      return;
    next += pressed_ == TScrollPart::spBtnLT ? -SmallChange : SmallChange;
  } else {
    // The thumb moves under a still pointer, so the page marks are checked again against the last
    // pointer position.
    if (UpdateHover(lastPointer_, true))
      RequestRedraw();
    // With no page size, a page step uses LargeChange.
    const int page = range_.PageSize < 1 ? LargeChange : range_.PageSize;
    if (pressed_ == TScrollPart::spPageBefore && PartHovered(pressed_))
      next -= page;
    else if (pressed_ == TScrollPart::spPageAfter && PartHovered(pressed_))
      next += page;
    else
      return; // the thumb has reached the pointer
  }
  ScrollTo(next);
}

// --- drawing ---------------------------------------------------------------------------------

void TDDUIScrollBar::ScaleChanged() {
  backComposedLength_ = -1;
  sliderComposedSize_ = {-1, -1};
}

void TDDUIScrollBar::ComposeTrack() {
  const int length = geometry_.TrackLength;
  // Recomposes the four state frames only when the track length has changed.
  if (length == backComposedLength_)
    return;
  backComposedLength_ = length;
  const bool vertical = kind_ == TScrollBarKind::skVer;
  for (int i = 0; i < 4; ++i)
    backComposed_[i] =
        ComposeAlong(back_.Frame[i], vertical, Skin.BackSplit, length, DeviceScale());
}

void TDDUIScrollBar::ComposeSlider() {
  const TSize size{geometry_.Slider.width(), geometry_.Slider.height()};
  // The thumb is recomposed only when its size has changed.
  if (size == sliderComposedSize_)
    return;
  sliderComposedSize_ = size;
  const bool vertical = kind_ == TScrollBarKind::skVer;
  for (int i = 0; i < 4; ++i)
    sliderComposed_[i] = ComposeAlong(slider_.Frame[i], vertical, Skin.SliderSplit,
                                      vertical ? size.height : size.width, DeviceScale());
}

//  part      disabled   pressed                    hovered            else
//  track     disabled   a page area held           any part hovered   normal
//  button    disabled   that button held           that button        normal
//  thumb     disabled   being dragged              the thumb          normal
// The grip is drawn centred on the thumb in the thumb's look.
void TDDUIScrollBar::DrawBar(TDduiSurface &target, TPoint origin) {
  UpdateGeometry();
  // Geometry is in the bar's own coordinates, and origin places it on the target.
  auto at = [origin](const TRect &r) { return r.translated(origin.x, origin.y); };
  const bool enabled = EnabledOnTop();
  if (!back_.Empty()) {
    ComposeTrack();
    const bool pagePressed =
        pressed_ == TScrollPart::spPageBefore || pressed_ == TScrollPart::spPageAfter;
    // The track looks pressed while a page area is held, and hovered while any part is hovered.
    DrawPngInto(backComposed_[PartState(enabled, pagePressed, hovered_ != 0)], target,
                at(geometry_.Track));
  }
  // Both buttons are drawn whenever the layout gives the first one space.
  if (!geometry_.BtnLT.isEmpty()) {
    auto look = [&](TScrollPart part) {
      return PartState(enabled, pressed_ == part, PartHovered(part));
    };
    DrawPngInto(btnLT_[look(TScrollPart::spBtnLT)], target, at(geometry_.BtnLT));
    DrawPngInto(btnRB_[look(TScrollPart::spBtnRB)], target, at(geometry_.BtnRB));
  }
  if (!geometry_.Slider.isEmpty()) {
    ComposeSlider();
    // The thumb looks pressed for as long as it is grabbed.
    const TPartState state = PartState(enabled, grab_ >= 0, PartHovered(TScrollPart::spSlider));
    const TRect thumb = at(geometry_.Slider);
    DrawPngInto(sliderComposed_[state], target, thumb);
    if (!center_.Empty()) {
      const TPngImage &grip = center_[state];
      const TSize size = LogicalSize(grip);
      // Centres the grip at its own logical size: a grip 7 wide on a thumb 15 wide sits 4 pixels
      // in.
      DrawPngAt(grip, target,
                TRect::fromSize(thumb.left + (thumb.width() - size.width) / 2,
                                thumb.top + (thumb.height() - size.height) / 2, size.width,
                                size.height));
    }
  }
}

void TDDUIScrollBar::PaintInto(TDduiSurface &surface) {
  // Draws at the bar's position in its parent, for a surface laid out in the parent's coordinates.
  DrawBar(surface, {Left(), Top()});
}

void TDDUIScrollBar::DrawTo(TDduiSurface &surface) {
  const TRect r = CachedRect();
  DrawBar(surface, {r.left, r.top});
}

} // namespace tarvo::ddui
