/*
 * Maps Qt key numbers to the toolkit's key codes: digits, letters and F1 to F12 by offset from the
 * start of each run, a fixed set of named keys by switch, and every other key to keyUnknown.
 */
#pragma once

// Qt key numbers to the toolkit's key codes; private to platform/.

#include "Input.h"

#include <Qt>

namespace tarvo::platform {

inline int toKey(int qtKey) {
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
    return key0 + (qtKey - Qt::Key_0);
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
    return keyA + (qtKey - Qt::Key_A);
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
    return keyF1 + (qtKey - Qt::Key_F1);
  switch (qtKey) {
  case Qt::Key_Backspace:
    return keyBack;
  // Key_Backtab gives keyTab just as Key_Tab does, and Key_Enter gives keyReturn just as
  // Key_Return does.
  case Qt::Key_Tab:
  case Qt::Key_Backtab:
    return keyTab;
  case Qt::Key_Return:
  case Qt::Key_Enter:
    return keyReturn;
  case Qt::Key_Shift:
    return keyShift;
  case Qt::Key_Control:
    return keyControl;
  // Alt maps to keyMenu (18), which is a different code from keyApps, the Menu key.
  case Qt::Key_Alt:
    return keyMenu;
  case Qt::Key_Escape:
    return keyEscape;
  case Qt::Key_Space:
    return keySpace;
  case Qt::Key_PageUp:
    return keyPrior;
  case Qt::Key_PageDown:
    return keyNext;
  case Qt::Key_End:
    return keyEnd;
  case Qt::Key_Home:
    return keyHome;
  case Qt::Key_Left:
    return keyLeft;
  case Qt::Key_Up:
    return keyUp;
  case Qt::Key_Right:
    return keyRight;
  case Qt::Key_Down:
    return keyDown;
  case Qt::Key_Insert:
    return keyInsert;
  case Qt::Key_Delete:
    return keyDelete;
  default:
    return keyUnknown;
  }
}

} // namespace tarvo::platform
