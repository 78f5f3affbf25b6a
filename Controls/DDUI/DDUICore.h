#pragma once

// The control tree of the toolkit and the surface protocol its controls share.
//
// Every control paints into the one surface of the window it lives in (its "top layer", a
// TDDUIForm). A control keeps a snapshot of the surface under it, taken when the window was
// last rebuilt; to repaint itself it writes the snapshot back, draws, and has the top layer
// push just its rectangle to the screen. Controls hold their interaction state (hovered,
// pressed, focused, enabled) and hand it to the skin code in DrawTo/DrawState.
//
// Three kinds of control: windowless (TDduiGraphicControl: buttons, labels, images), windowed
// (TDduiParentControl: may hold children and take the focus: panels, edits, lists, the form
// itself) and frames (TDduiFrameControl: embedded pages that only hold children).

#include "DDUISurface.h"
#include "DDUIText.h"

#include "platform/Input.h"
#include "platform/Window.h"

#include <functional>
#include <string>
#include <vector>

namespace tarvo::ddui {

class TDDUIForm;
class TDduiControl;

// Files dragged over a control; the point is in the control's own coordinates.
using TDragData = platform::DragData;

// Takes drags over the controls registered with it (a drop target component). Answers are drop
// effects; None refuses the drag ("no drop").
class TDropSink {
public:
  virtual ~TDropSink() = default;
  virtual platform::DropEffect DragEnter(TDduiControl *target, const TDragData &) = 0;
  virtual platform::DropEffect DragOver(TDduiControl *target, const TDragData &) = 0;
  virtual void DragLeave(TDduiControl *target) = 0;
  // The answer is what the drag source is told was done.
  virtual platform::DropEffect Drop(TDduiControl *target, const TDragData &) = 0;
  // The control is being destroyed.
  virtual void TargetDestroyed(TDduiControl *target) = 0;
};

enum class TControlKind { ckGraphic, ckParent, ckFrame };

using TNotifyEvent = std::function<void(TDduiControl *sender)>;
using TMouseEvent =
    std::function<void(TDduiControl *sender, TMouseButton, TShiftState, int x, int y)>;
using TMouseMoveEvent = std::function<void(TDduiControl *sender, TShiftState, int x, int y)>;

class TDduiControl {
public:
  explicit TDduiControl(TDduiControl *parent = nullptr);
  virtual ~TDduiControl();
  TDduiControl(const TDduiControl &) = delete;
  TDduiControl &operator=(const TDduiControl &) = delete;

  virtual TControlKind Kind() const = 0;

  std::string Name;
  TDduiFont Font;
  std::string Hint;
  bool Showhint = false;
  platform::CursorShape Cursor = platform::CursorShape::Arrow;
  TNotifyEvent Onclick;
  TMouseEvent OnMouseDown, OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TNotifyEvent OnMouseEnter, OnMouseLeave;

  // Tree. A parent deletes its children; a deleted child leaves its parent.
  TDduiControl *Parent() const { return parent_; }
  virtual void SetParent(TDduiControl *parent);
  const std::vector<TDduiControl *> &Children() const { return children_; }
  TDDUIForm *TopLayer() const { return topLayer_; }

  // Bounds relative to the parent.
  int Left() const { return bounds_.left; }
  int Top() const { return bounds_.top; }
  int Width() const { return bounds_.width(); }
  int Height() const { return bounds_.height(); }
  TRect BoundsRect() const { return bounds_; }
  TRect ClientRect() const { return {0, 0, Width(), Height()}; }
  virtual void SetBounds(int left, int top, int width, int height);

  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  int Alpha() const { return alpha_; }
  virtual void SetAlpha(int alpha);
  // Itself and every ancestor below the top layer.
  bool ShowingOnTop() const;
  bool EnabledOnTop() const;

  // Sets the marks a pointer and the keyboard would set, so that a gallery can show states side
  // by side; the pointer changes hovered and pressed again as usual, a pinned focus look stays.
  void PinState(bool hovered, bool pressed, bool focusLook = false);
  bool Hovered() const { return hovered_; }
  bool Pressed() const { return pressed_; }
  bool Focused() const;
  // Joins the window's focus chain (Tab, Shift+Tab, a press). TabOrder orders siblings when
  // set (>= 0); siblings without one follow in reading order: top to bottom, left to right.
  bool TabStop = false;
  int TabOrder = -1;
  bool RepaintOnStateChange = true;
  bool EraseWhenHidden = true;

  // Surface protocol.
  TRect CachedRect() const { return cachedRect_; }
  TRect ComputeRect();
  const TDduiSurface &Snapshot() const { return snapshot_; }
  bool HasSnapshot() const { return !snapshot_.Empty(); }
  // Where the snapshot was taken: the place the control was last drawn at.
  TRect SnapshotRect() const { return snapshotRect_; }
  // The next draw takes the background afresh.
  void ForgetSnapshot() { snapshot_ = TDduiSurface(); }
  virtual void RebuildBack(bool force);
  virtual void DrawTo(TDduiSurface &) {}
  // The window's density changed: prepared pictures must be made again at DeviceScale().
  virtual void ScaleChanged() {}
  // Device pixels per logical pixel of the window the control is in (1 without one).
  double DeviceScale() const;
  virtual void DrawState(TDduiSurface &surface) { DrawTo(surface); }
  // Asks the top layer to redraw this control and push its rectangle.
  void Invalidate();

  // Pointer and keys, delivered by the top layer; points are in the control's own coordinates.
  virtual void MouseEnter();
  virtual void MouseLeave();
  virtual void MouseMove(TShiftState shift, int x, int y);
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  virtual void DblClick(int /*x*/, int /*y*/) {}
  virtual bool MouseWheel(int /*delta*/, TShiftState, int /*x*/, int /*y*/) { return false; }
  virtual bool KeyDown(int /*key*/, TShiftState) { return false; }
  virtual bool KeyUp(int /*key*/, TShiftState) { return false; }
  // Typed text (one key's worth or an input-method commit).
  virtual bool KeyPress(const std::string & /*text*/) { return false; }
  // Text an input method is composing, shown at the caret; empty when the composition ends.
  virtual void InputMethodPreedit(const std::string & /*text*/) {}
  virtual void FocusChanged(bool /*focused*/) {}
  // The focus came by Tab, or Shift+Tab when backwards: a control with stops of its own (a
  // list's entries with buttons) starts at its first, or its last, one.
  virtual void TabbedIn(bool /*backwards*/) {}
  virtual bool CanFocus() const { return TabStop && ShowingOnTop() && EnabledOnTop(); }
  // Drags over the control (and over children that have none of their own) go to its sink.
  TDropSink *DropSink() const { return dropSink_; }
  void SetDropSink(TDropSink *sink) { dropSink_ = sink; }
  // The deepest visible control under a point given in this control's coordinates.
  TDduiControl *ControlAt(int x, int y);
  // A point of this control in the top layer's coordinates.
  TPoint ToTopLayer(TPoint p) const;

protected:
  void SetHovered(bool on);
  void SetPressed(bool on);
  void NotifyChanged();
  void NotifyStateChanged();
  virtual void TopLayerChanged() {}
  // Runs when the size changes; controls re-cut their state pictures here.
  virtual void Resized() {}
  void SetTopLayer(TDDUIForm *topLayer);

private:
  TDduiControl *parent_ = nullptr;
  std::vector<TDduiControl *> children_;
  TDDUIForm *topLayer_ = nullptr;
  TRect bounds_;
  bool visible_ = true;
  bool enabled_ = true;
  int alpha_ = 255;
  bool hovered_ = false;
  bool pressed_ = false;
  bool focusLook_ = false;
  TRect cachedRect_{-1, -1, -1, -1};
  TDduiSurface snapshot_;
  TRect snapshotRect_;
  TDropSink *dropSink_ = nullptr;
};

// Windowless: draws into the surface, holds no children.
class TDduiGraphicControl : public TDduiControl {
public:
  using TDduiControl::TDduiControl;
  TControlKind Kind() const override { return TControlKind::ckGraphic; }
};

// Windowed: holds children, may take the focus. The top-layer operations do something only in
// the form that owns the surface.
class TDduiParentControl : public TDduiControl {
public:
  using TDduiControl::TDduiControl;
  TControlKind Kind() const override { return TControlKind::ckParent; }

  bool IsTopLayer() const { return isTopLayer_; }
  bool DrawsOnTopLayer = false;
  bool SuppressDrawing = false;

  virtual void RedrawSelf() {}
  virtual void RedrawAll() {}
  virtual void PushSurface() {}
  virtual void CanChildResize(TDduiControl * /*control*/, bool & /*allow*/) {}
  virtual void PushRect(TDduiControl * /*control*/, const TRect & /*rect*/) {}
  virtual void BeginBatch() {}
  virtual void EndBatch() {}
  virtual void PaintTopLayer(TDduiControl * /*control*/, const TRect & /*rect*/) {}
  virtual void ControlChanged(TDduiControl * /*control*/) {}
  virtual void ControlStateChanged(TDduiControl * /*control*/) {}

protected:
  bool isTopLayer_ = false;
};

// An embedded page: draws nothing itself, only its children.
class TDduiFrameControl : public TDduiControl {
public:
  using TDduiControl::TDduiControl;
  TControlKind Kind() const override { return TControlKind::ckFrame; }
};

} // namespace tarvo::ddui
