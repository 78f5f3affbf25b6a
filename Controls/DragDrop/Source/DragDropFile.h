#pragma once

// Accepts files dragged from the desktop's file manager onto its target controls.

#include "DropTarget.h"

#include <string>
#include <vector>

namespace tarvo::ddui {

class TDropFileTarget : public TCustomDropMultiTarget {
public:
  // The full path of every dropped file or folder, in the source's order; valid in OnDrop.
  std::vector<std::string> Files;

protected:
  bool CanAccept(const TDragData &data) const override { return !data.files.empty(); }
  void TakeData(const TDragData &data) override { Files = data.files; }
};

} // namespace tarvo::ddui
