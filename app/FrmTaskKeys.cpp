// The task list by keyboard. The focus entry's Watermark and Settings buttons are stops of their
// own between the list and the bar, as they are seen from left to right; the other buttons of an
// entry, its picture and its close mark, answer Enter and Delete on the entry.
#include "app/FrmTask.h"

#include "Controls/DDUI/DDUIForm.h"

#include <algorithm>
#include <array>

namespace tarvo::app {

using namespace ddui;

namespace {

constexpr std::array kEntryButtons{TRowPart::Watermark, TRowPart::Settings};
constexpr std::array kMovingKeys{platform::keyUp,  platform::keyDown,  platform::keyHome,
                                 platform::keyEnd, platform::keyPrior, platform::keyNext};

} // namespace

TTaskItem *TFrmTask::focusTask() const {
  const TDDUILvItem *item = lvtask->FocusItem();
  return item ? &taskOf(item) : nullptr;
}

void TFrmTask::setFocusPart(TRowPart part) {
  if (part == focusPart_)
    return;
  focusPart_ = part;
  lvtask->FocusMarkOnRow = part == TRowPart::None;
  lvtask->RedrawItem(lvtask->FocusItem(), true);
}

// A converting task's buttons are disabled and are passed over, as disabled controls are.
bool TFrmTask::entryButtonsEnabled() const {
  const TTaskItem *task = focusTask();
  return task && task->Status == tsWaiting;
}

// The order is the entry, its Watermark button, its Settings button. False when the step leaves
// the entry for the control before or after the list.
bool TFrmTask::stepFocusPart(bool backwards) {
  const auto at = std::find(kEntryButtons.begin(), kEntryButtons.end(), focusPart_);
  const int position = at == kEntryButtons.end() ? 0 : int(at - kEntryButtons.begin()) + 1;
  const int next = position + (backwards ? -1 : 1);
  if (next < 0 || next > int(kEntryButtons.size()) || !entryButtonsEnabled()) {
    setFocusPart(TRowPart::None);
    return false;
  }
  setFocusPart(next == 0 ? TRowPart::None : kEntryButtons[std::size_t(next - 1)]);
  return true;
}

void TFrmTask::listTabbedIn(bool backwards) {
  // Shift+Tab from the bar comes to the entry's last button.
  setFocusPart(backwards && entryButtonsEnabled() ? kEntryButtons.back() : TRowPart::None);
}

void TFrmTask::listKeyDown(int key, TShiftState shift, bool &handled) {
  TTaskItem *task = focusTask();
  if (!task)
    return;
  const bool plain = (shift & (platform::modCtrl | platform::modAlt)) == 0;
  if (key == platform::keyTab && plain) {
    handled = stepFocusPart(shift & platform::modShift);
    return;
  }
  if ((key == platform::keySpace || key == platform::keyReturn) && focusPart_ != TRowPart::None) {
    runLater(*task, focusPart_);
    handled = true;
    return;
  }
  if (key == platform::keyReturn && plain) {
    runLater(*task, task->Status != tsConverting ? TRowPart::Play : TRowPart::Preview);
    handled = true;
    return;
  }
  if (key == platform::keyDelete && plain) {
    if (!Busy())
      runLater(*task, TRowPart::Close);
    handled = true;
    return;
  }
  // A key moving to another entry leaves the buttons of this one.
  if (std::find(kMovingKeys.begin(), kMovingKeys.end(), key) != kMovingKeys.end())
    setFocusPart(TRowPart::None);
}

} // namespace tarvo::app
