#pragma once

namespace tarvo::platform {

enum class MouseButton { Left, Right, Middle };

// Shift state: keys held and buttons down during an event.
enum Modifier : unsigned {
  modShift = 1,
  modAlt = 2,
  modCtrl = 4,
  modLeftButton = 8,
  modRightButton = 16,
  modMiddleButton = 32,
  modDouble = 64
};

// Key codes of the toolkit (the classic virtual-key numbers its controls were written against).
enum Key : int {
  keyUnknown = 0,
  keyBack = 8,
  keyTab = 9,
  keyReturn = 13,
  keyShift = 16,
  keyControl = 17,
  keyMenu = 18,
  keyEscape = 27,
  keySpace = 32,
  keyPrior = 33,
  keyNext = 34,
  keyEnd = 35,
  keyHome = 36,
  keyLeft = 37,
  keyUp = 38,
  keyRight = 39,
  keyDown = 40,
  keyInsert = 45,
  keyDelete = 46,
  key0 = 48,    // '0'..'9' follow
  keyA = 65,    // 'A'..'Z' follow
  keyApps = 93, // the Menu key, which opens the menu of what has the keyboard
  keyF1 = 112,  // F1..F12 follow
  keyF10 = keyF1 + 9
};

enum class CursorShape {
  Arrow,
  SizeHor,
  SizeVer,
  SizeFDiag,
  SizeBDiag,
  SizeAll,
  Hand,
  IBeam,
  Wait
};

// The answer to a drag; the values double as bits of the set of effects a drag source allows.
enum class DropEffect : unsigned { None = 0, Copy = 1, Move = 2, Link = 4 };

} // namespace tarvo::platform
