#pragma once

// A component that lets controls accept drags. It registers itself with its target controls;
// the window hands it every drag over them, it works out the effect from the keys held, the
// effects offered and those the source allows, and raises its events with the point in the
// target's own coordinates.
//
// Event order for one drag: OnEnter on entering a target and OnDragOver on every move, each
// after OnGetDropEffect; then OnLeave when the drag leaves, or OnDrop when it drops.

#include "DragDrop.h"

#include "Controls/DDUI/DDUICore.h"

#include <functional>
#include <vector>

namespace tarvo::ddui {

class TCustomDropTarget;

using TDropEvent =
    std::function<void(TCustomDropTarget *sender, TShiftState shift, TPoint point, int &effect)>;
using TDropNotifyEvent = std::function<void(TCustomDropTarget *sender)>;

class TCustomDropTarget : public TDragDropComponent, private TDropSink {
public:
  ~TCustomDropTarget() override;

  // Setting the target registers it (with AutoRegister), in place of the previous one.
  TDduiControl *Target() const { return target_; }
  void SetTarget(TDduiControl *control);
  void Register(TDduiControl *control);
  void Unregister(TDduiControl *control);
  bool Registered(const TDduiControl *control) const;
  // The registered control the current drag is over, if any.
  TDduiControl *DropControl() const { return dropControl_; }

  bool AutoRegister = true;
  // A move is reported to the source as a copy, so that the source keeps its files.
  bool OptimizedMove = true;
  // Read the dragged data on entering instead of at the drop.
  bool GetDataOnEnter = false;

  TDropEvent OnEnter, OnGetDropEffect, OnDragOver, OnDrop;
  TDropNotifyEvent OnLeave;

protected:
  TCustomDropTarget() = default;
  // Whether the drag offers data of the kind this target takes.
  virtual bool CanAccept(const TDragData &data) const = 0;
  // Keeps the dragged data for the handlers.
  virtual void TakeData(const TDragData &data) = 0;
  // Whether registering a control keeps the controls registered before.
  virtual bool KeepsOtherTargets() const { return false; }

private:
  platform::DropEffect DragEnter(TDduiControl *target, const TDragData &data) override;
  platform::DropEffect DragOver(TDduiControl *target, const TDragData &data) override;
  void DragLeave(TDduiControl *target) override;
  platform::DropEffect Drop(TDduiControl *target, const TDragData &data) override;
  void TargetDestroyed(TDduiControl *target) override;

  bool Takes(const TDragData &data) const;
  int OfferedEffect(const TDragData &data) const;
  // The offered effect after OnGetDropEffect and the stage's event.
  platform::DropEffect Answer(const TDragData &data, const TDropEvent &stage);
  void UnregisterAll();

  TDduiControl *target_ = nullptr;
  std::vector<TDduiControl *> registered_;
  TDduiControl *dropControl_ = nullptr;
};

// A drop target that may serve several controls at once.
class TCustomDropMultiTarget : public TCustomDropTarget {
public:
  bool MultiTarget = false;

protected:
  bool KeepsOtherTargets() const override { return MultiTarget; }
};

} // namespace tarvo::ddui
