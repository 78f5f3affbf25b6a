/*
 * Implements the drop target's registration bookkeeping and its answers to the platform's drag
 * callbacks. Register makes this object the control's drop sink, and the sink callbacks then run
 * in enter, over, leave or drop order. Each answer starts from the keys' choice among the offered
 * effects that the source allows (DragTypes masked by data.allowed). OnGetDropEffect and then the
 * stage's event may change it, and it is converted to the platform's enum. dropControl_ names the
 * control under the drag from DragEnter until DragLeave or Drop, and is cleared if that control is
 * unregistered first.
 */
#include "DropTarget.h"

#include <algorithm>

namespace tarvo::ddui {

namespace {

// Any value other than these three single effects, combined bits included, maps to None, so the
// platform is told the drop is refused.
platform::DropEffect ToPlatformEffect(int effect) {
  switch (effect) {
  case DROPEFFECT_COPY:
    return platform::DropEffect::Copy;
  case DROPEFFECT_MOVE:
    return platform::DropEffect::Move;
  case DROPEFFECT_LINK:
    return platform::DropEffect::Link;
  default:
    return platform::DropEffect::None;
  }
}

// Handlers change the effect through the reference; an unset event leaves the offered effect as it
// was.
void Raise(const TDropEvent &event, TCustomDropTarget *sender, const TDragData &data, int &effect) {
  if (event)
    event(sender, data.modifiers, data.point, effect);
}

} // namespace

// Detaches every registered control so that none keeps this object as its sink.
TCustomDropTarget::~TCustomDropTarget() {
  UnregisterAll();
}

void TCustomDropTarget::SetTarget(TDduiControl *control) {
  if (control == target_)
    return;
  // Runs even when AutoRegister is off, so the old target stops receiving drags although the new
  // one is not registered.
  if (target_ && !KeepsOtherTargets())
    Unregister(target_);
  target_ = control;
  if (control && AutoRegister)
    Register(control);
}

void TCustomDropTarget::Register(TDduiControl *control) {
  if (!control || Registered(control))
    return;
  // Single-target mode: the new control replaces all earlier ones.
  if (!KeepsOtherTargets())
    UnregisterAll();
  registered_.push_back(control);
  control->SetDropSink(this);
}

void TCustomDropTarget::Unregister(TDduiControl *control) {
  const auto it = std::find(registered_.begin(), registered_.end(), control);
  if (it == registered_.end())
    return;
  registered_.erase(it);
  // The sink is cleared only if it is still this object, since another target may have registered
  // the control since.
  if (control->DropSink() == this)
    control->SetDropSink(nullptr);
  if (dropControl_ == control)
    dropControl_ = nullptr;
}

void TCustomDropTarget::UnregisterAll() {
  // Unregister erases the element, so taking the back each time shrinks the vector until it is
  // empty.
  while (!registered_.empty())
    Unregister(registered_.back());
}

bool TCustomDropTarget::Registered(const TDduiControl *control) const {
  return std::find(registered_.begin(), registered_.end(), control) != registered_.end();
}

void TCustomDropTarget::TargetDestroyed(TDduiControl *target) {
  Unregister(target);
  if (target_ == target)
    target_ = nullptr;
}

bool TCustomDropTarget::Takes(const TDragData &data) const {
  return Enabled && CanAccept(data);
}

int TCustomDropTarget::OfferedEffect(const TDragData &data) const {
  return ChooseDropEffect(data.modifiers, data.allowed & DragTypes);
}

platform::DropEffect TCustomDropTarget::Answer(const TDragData &data, const TDropEvent &stage) {
  // A disabled target or unsuitable data gives None at once, without raising OnGetDropEffect or
  // the stage's event.
  int effect = Takes(data) ? OfferedEffect(data) : DROPEFFECT_NONE;
  if (effect == DROPEFFECT_NONE)
    return platform::DropEffect::None;
  Raise(OnGetDropEffect, this, data, effect);
  Raise(stage, this, data, effect);
  return ToPlatformEffect(effect);
}

platform::DropEffect TCustomDropTarget::DragEnter(TDduiControl *target, const TDragData &data) {
  dropControl_ = target;
  if (GetDataOnEnter && Takes(data))
    TakeData(data);
  return Answer(data, OnEnter);
}

platform::DropEffect TCustomDropTarget::DragOver(TDduiControl *, const TDragData &data) {
  return Answer(data, OnDragOver);
}

void TCustomDropTarget::DragLeave(TDduiControl *) {
  dropControl_ = nullptr;
  if (OnLeave)
    OnLeave(this);
}

platform::DropEffect TCustomDropTarget::Drop(TDduiControl *target, const TDragData &data) {
  dropControl_ = target;
  int effect = Takes(data) ? OfferedEffect(data) : DROPEFFECT_NONE;
  if (effect != DROPEFFECT_NONE) {
    TakeData(data);
    Raise(OnDrop, this, data, effect);
    // The handlers saw a move, but the source is told copy, so it keeps its originals.
    if (effect == DROPEFFECT_MOVE && OptimizedMove)
      effect = DROPEFFECT_COPY;
  }
  dropControl_ = nullptr;
  return ToPlatformEffect(effect);
}

} // namespace tarvo::ddui
