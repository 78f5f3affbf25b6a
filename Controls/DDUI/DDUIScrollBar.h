#pragma once

// The skinned scroll bar: arrow buttons, a track with a thumb, paging by the track, dragging,
// auto-repeat while a button or the track is held, and the wheel while it has the focus.
//
// A bar may be hosted by another control (a list, a drop-down list) that draws it itself with
// PaintInto; a hosted bar asks its host to repaint through OnNeedRepaint instead of asking the
// window. The bar draws over whatever lies beneath it.

#include "DDUICore.h"
#include "DDUIScrollBarRes.h"
#include "DDUIScrollGeometry.h"
#include "DDUIStateFrames.h"

#include <functional>
#include <memory>

namespace tarvo::platform {
class Timer;
}

namespace tarvo::ddui {

enum class TScrollPart { spNone, spBtnLT, spBtnRB, spSlider, spPageBefore, spPageAfter };

class TDDUIScrollBar : public TDduiParentControl {
public:
  using TScrollEvent = std::function<void(TDDUIScrollBar *sender, int &scrollPos)>;

  explicit TDDUIScrollBar(TDduiControl *parent = nullptr);
  ~TDDUIScrollBar() override;

  // The skin. Changing fields of Skin takes effect at the next Prepare; SetScrollRes copies a
  // shared holder and prepares at once.
  TDDUIScrollBarRes Skin;
  void SetScrollRes(const TDDUIScrollBarRes &res);
  void Prepare();

  // Range. The setters keep Min <= Max, 0 <= PageSize <= Max - Min + 1 and
  // Min <= Position <= the last position, and fire no OnScroll.
  int Min() const { return range_.Min; }
  int Max() const { return range_.Max; }
  int PageSize() const { return range_.PageSize; }
  int Position() const { return range_.Position; }
  int LastPosition() const { return range_.LastPosition(); }
  void SetMin(int value);
  void SetMax(int value);
  void SetPageSize(int value);
  void SetPosition(int value);
  // All three at once, for hosts that follow their content.
  void SetRange(int min, int max, int pageSize);
  int SmallChange = 1;
  int LargeChange = 1;

  TScrollBarKind BarKind() const { return kind_; }
  void SetBarKind(TScrollBarKind kind);
  bool Hosted = false;

  TScrollEvent OnScroll;
  TNotifyEvent OnNeedRepaint;
  TNotifyEvent OnLostFocus;

  // The parts as they lie now, in the bar's coordinates.
  const TScrollGeometry &Geometry();
  bool PartHovered(TScrollPart part) const;
  TScrollPart PressedPart() const { return pressed_; }
  bool Dragging() const { return grab_ >= 0; }
  bool Repeating() const;
  // One auto-repeat step, as the repeat timer makes it.
  void RepeatStep();
  // One wheel step whatever the delta's size: down for a negative delta, up for a positive one.
  void WheelStep(int delta);

  // Draws the bar into a host's surface at the bar's left and top.
  void PaintInto(TDduiSurface &surface);
  void DrawTo(TDduiSurface &surface) override;

  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseLeave() override;
  bool MouseWheel(int delta, TShiftState shift, int x, int y) override;
  void FocusChanged(bool focused) override;
  void ScaleChanged() override;

protected:
  void Resized() override;

private:
  TScrollLayoutInput LayoutInput() const;
  void UpdateGeometry();
  bool UpdateHover(TPoint p, bool pageAreasOnly);
  void RequestRedraw();
  void SetPositionValue(int value); // clamps, redraws on change
  // Clamps, asks OnScroll, and applies what the handler leaves.
  void ScrollTo(int value);
  void Drag(TPoint p);
  void StartRepeat();
  void StopRepeat();
  void RepeatTick();
  void SizeToSkin();
  void ComposeTrack();
  void ComposeSlider();
  void DrawBar(TDduiSurface &target, TPoint origin);

  TScrollRange range_{0, 100, 1, 0};
  TScrollBarKind kind_ = TScrollBarKind::skVer;
  TScrollGeometry geometry_;

  TStateFrames back_, btnLT_, btnRB_, slider_, center_;
  TPngImage backComposed_[4]; // track looks composed to the track length
  int backComposedLength_ = -1;
  TPngImage sliderComposed_[4]; // thumb looks composed to the thumb size
  TSize sliderComposedSize_{-1, -1};

  unsigned hovered_ = 0; // bit per TScrollPart
  TScrollPart pressed_ = TScrollPart::spNone;
  int grab_ = -1; // pointer less thumb start while dragging
  TPoint lastPointer_{-1, -1};
  std::unique_ptr<platform::Timer> repeat_;
  bool repeatStarted_ = false; // the first delay is over
};

} // namespace tarvo::ddui
