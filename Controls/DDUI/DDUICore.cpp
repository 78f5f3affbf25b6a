/*
 * Implements the tree bookkeeping shared by all controls: attaching and detaching children,
 * passing the top layer (the form that owns the surface) down a subtree, and reporting bounds,
 * visibility, enabled, alpha and interaction changes to that top layer, which does the repainting.
 * Offsets summed up the parent chain stop at the top layer, so cached rectangles and converted
 * points are in the form's coordinates. The default pointer handlers keep the hovered and pressed
 * marks and then fire the user events.
 */
#include "DDUICore.h"
#include "DDUIForm.h"
#include "DDUIImage.h"

#include <algorithm>
#include <stdexcept>

namespace tarvo::ddui {

TDduiControl::TDduiControl(TDduiControl *parent) {
  // SetParent does the whole attach, joining the parent's child list and taking its top layer.
  if (parent)
    SetParent(parent);
}

TDduiControl::~TDduiControl() {
  if (dropSink_)
    dropSink_->TargetDestroyed(this);
  // Each child's destructor erases it from this list through its own parent_ branch, so the loop
  // shrinks the vector every pass; taking back() avoids shifting the rest.
  while (!children_.empty())
    delete children_.back(); // each child's destructor removes it from the list
  if (topLayer_ && topLayer_ != this)
    topLayer_->ControlRemoved(this);
  if (parent_) {
    auto &siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
}

void TDduiControl::SetParent(TDduiControl *parent) {
  if (parent == parent_)
    return;
  // Thrown before anything changes, so the tree stays as it was.
  if (parent && parent->Kind() == TControlKind::ckGraphic)
    throw std::invalid_argument("A windowless control cannot hold children");
  if (parent_) {
    if (topLayer_ && topLayer_ != this)
      topLayer_->ControlRemoved(this);
    auto &siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  if (parent_)
    parent_->children_.push_back(this);
  // A form parent becomes the top layer itself; any other parent passes on its own. A null parent
  // gives a null top layer, detaching the whole subtree from any surface.
  TDDUIForm *top = nullptr;
  if (parent_) {
    auto *asParent = dynamic_cast<TDduiParentControl *>(parent_);
    top = asParent && asParent->IsTopLayer() ? static_cast<TDDUIForm *>(asParent)
                                             : parent_->TopLayer();
  }
  SetTopLayer(top);
}

void TDduiControl::SetTopLayer(TDDUIForm *topLayer) {
  // Returning here also stops the recursion, so the children of a nested form keep that form as
  // their top layer.
  if (dynamic_cast<TDduiParentControl *>(this) &&
      static_cast<TDduiParentControl *>(this)->IsTopLayer())
    return; // a form is its own top layer
  topLayer_ = topLayer;
  // The old rectangle belonged to another surface; ComputeRect fills it again.
  cachedRect_ = {-1, -1, -1, -1};
  TopLayerChanged();
  for (TDduiControl *child : children_)
    child->SetTopLayer(topLayer);
}

void TDduiControl::SetBounds(int left, int top, int width, int height) {
  // Negative sizes clamp to zero: SetBounds(10, 10, -5, 20) gives a 0 by 20 rectangle.
  const TRect next = TRect::fromSize(left, top, std::max(0, width), std::max(0, height));
  if (next == bounds_)
    return;
  const bool resized = next.width() != bounds_.width() || next.height() != bounds_.height();
  bounds_ = next;
  // Resized runs only on a size change; a pure move only reports ControlMoved.
  if (resized)
    Resized();
  if (topLayer_ && topLayer_ != this)
    topLayer_->ControlMoved(this);
}

void TDduiControl::SetVisible(bool visible) {
  if (visible == visible_)
    return;
  visible_ = visible;
  if (topLayer_ && topLayer_ != this)
    topLayer_->ControlVisibilityChanged(this);
}

void TDduiControl::SetEnabled(bool enabled) {
  if (enabled == enabled_)
    return;
  enabled_ = enabled;
  // Marks are cleared directly, without the state notice; the NotifyChanged below covers the
  // repaint.
  if (!enabled_) {
    hovered_ = false;
    pressed_ = false;
  }
  NotifyChanged();
}

void TDduiControl::SetAlpha(int alpha) {
  // Out-of-range values clamp first, so 300 stores 255 and counts as unchanged when alpha is
  // already 255.
  alpha = std::clamp(alpha, 0, 255);
  if (alpha == alpha_)
    return;
  alpha_ = alpha;
  NotifyChanged();
}

bool TDduiControl::ShowingOnTop() const {
  // The top layer's own flag is not checked; with no top layer the walk runs to the root.
  for (const TDduiControl *c = this; c && c != topLayer_; c = c->parent_)
    if (!c->visible_)
      return false;
  return true;
}

bool TDduiControl::EnabledOnTop() const {
  for (const TDduiControl *c = this; c && c != topLayer_; c = c->parent_)
    if (!c->enabled_)
      return false;
  return true;
}

double TDduiControl::DeviceScale() const {
  return topLayer_ ? topLayer_->DeviceScale() : 1.0;
}

bool TDduiControl::Focused() const {
  // A pinned focus look counts as focused even when the window's focus is elsewhere.
  return focusLook_ || (topLayer_ && topLayer_->FocusedControl() == this);
}

void TDduiControl::PinState(bool hovered, bool pressed, bool focusLook) {
  hovered_ = hovered;
  pressed_ = pressed;
  focusLook_ = focusLook;
  NotifyChanged();
}

TRect TDduiControl::ComputeRect() {
  int x = bounds_.left, y = bounds_.top;
  // Ancestor offsets below the top layer are added: a control at (5, 5) in a panel at (10, 20) on
  // the form yields a rectangle starting at (15, 25).
  for (const TDduiControl *a = parent_; a && a != topLayer_; a = a->parent_) {
    x += a->bounds_.left;
    y += a->bounds_.top;
  }
  cachedRect_ = TRect::fromSize(x, y, Width(), Height());
  return cachedRect_;
}

void TDduiControl::RebuildBack(bool force) {
  if (!topLayer_ || topLayer_->Surface().Empty())
    return;
  const TRect r = ComputeRect();
  // Taken again when forced, when the control has moved since the last one, or when there is none
  // yet.
  if (force || r != snapshotRect_ || snapshot_.Empty()) {
    CopySurfaceRect(snapshot_, topLayer_->Surface(), r);
    snapshotRect_ = r;
  }
}

void TDduiControl::Invalidate() {
  NotifyChanged();
}

void TDduiControl::SetHovered(bool on) {
  if (on == hovered_)
    return;
  // Goes through the state notice rather than NotifyChanged, letting the top layer treat pointer
  // marks separately from other changes.
  hovered_ = on;
  NotifyStateChanged();
}

void TDduiControl::SetPressed(bool on) {
  if (on == pressed_)
    return;
  pressed_ = on;
  NotifyStateChanged();
}

void TDduiControl::NotifyChanged() {
  if (topLayer_ && topLayer_ != this)
    topLayer_->ControlChanged(this);
}

void TDduiControl::NotifyStateChanged() {
  if (topLayer_ && topLayer_ != this)
    topLayer_->ControlStateChanged(this);
}

void TDduiControl::MouseEnter() {
  if (OnMouseEnter)
    OnMouseEnter(this);
}

void TDduiControl::MouseLeave() {
  SetHovered(false);
  if (OnMouseLeave)
    OnMouseLeave(this);
}

void TDduiControl::MouseMove(TShiftState shift, int x, int y) {
  // A move reported outside the client rectangle clears the hovered mark.
  SetHovered(ClientRect().contains({x, y}));
  if (OnMouseMove)
    OnMouseMove(this, shift, x, y);
}

void TDduiControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == TMouseButton::Left)
    SetPressed(true);
  if (OnMouseDown)
    OnMouseDown(this, button, shift, x, y);
}

void TDduiControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == TMouseButton::Left)
    SetPressed(false);
  if (OnMouseUp)
    OnMouseUp(this, button, shift, x, y);
  // Onclick needs a left release inside the control; a press that is dragged off and released
  // outside clicks nothing.
  if (button == TMouseButton::Left && ClientRect().contains({x, y}) && Onclick)
    Onclick(this);
}

TDduiControl *TDduiControl::ControlAt(int x, int y) {
  // Later children are drawn over earlier ones, so the search runs backwards and the topmost hit
  // wins; hidden children are skipped, disabled ones are not.
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    TDduiControl *child = *it;
    if (child->visible_ && child->bounds_.contains({x, y}))
      return child->ControlAt(x - child->bounds_.left, y - child->bounds_.top);
  }
  return this;
}

TPoint TDduiControl::ToTopLayer(TPoint p) const {
  // Unlike ComputeRect's loop this one starts at the control itself, so its own offset is
  // included: point (2, 3) of a control at (5, 5) on the form gives (7, 8).
  for (const TDduiControl *c = this; c && c != topLayer_; c = c->parent_) {
    p.x += c->bounds_.left;
    p.y += c->bounds_.top;
  }
  return p;
}

} // namespace tarvo::ddui
