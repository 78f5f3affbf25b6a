/*
 * Converts the toolkit's mouse buttons, modifier bits, key codes and drop effects to Qt's and
 * back. Each direction of the modifier and named-key conversions walks the same table, so one
 * table entry serves both reading Qt events and sending them. Digit, letter and function keys are
 * converted by offset from the start of each run rather than by table.
 */
#pragma once

// The toolkit's input types to Qt's and back; private to platform/. Each mapping is written once
// so that events read from Qt and events sent to Qt cannot drift apart.

#include "Input.h"

#include <Qt>

#include <array>
#include <utility>

namespace tarvo::platform {

inline MouseButton toButton(Qt::MouseButton b) {
  // Any button other than right or middle, Qt::BackButton for example, is taken as Left.
  return b == Qt::RightButton    ? MouseButton::Right
         : b == Qt::MiddleButton ? MouseButton::Middle
                                 : MouseButton::Left;
}

inline Qt::MouseButton toQtButton(MouseButton b) {
  return b == MouseButton::Right    ? Qt::RightButton
         : b == MouseButton::Middle ? Qt::MiddleButton
                                    : Qt::LeftButton;
}

inline constexpr std::array<std::pair<Qt::KeyboardModifier, Modifier>, 3> kKeyModifiers{{
    {Qt::ShiftModifier, modShift},
    {Qt::AltModifier, modAlt},
    {Qt::ControlModifier, modCtrl},
}};

inline constexpr std::array<std::pair<Qt::MouseButton, Modifier>, 3> kButtonModifiers{{
    {Qt::LeftButton, modLeftButton},
    {Qt::RightButton, modRightButton},
    {Qt::MiddleButton, modMiddleButton},
}};

// Joins held keys and pressed buttons into one mask; for Shift with the left button down this
// gives modShift | modLeftButton = 9. modDouble is never set here.
inline unsigned toModifiers(Qt::KeyboardModifiers keys, Qt::MouseButtons buttons) {
  unsigned m = 0;
  for (const auto &[qt, bit] : kKeyModifiers)
    if (keys.testFlag(qt))
      m |= bit;
  for (const auto &[qt, bit] : kButtonModifiers)
    if (buttons.testFlag(qt))
      m |= bit;
  return m;
}

// Reads only the Shift, Alt and Ctrl bits; button bits and modDouble are ignored.
inline Qt::KeyboardModifiers toQtModifiers(unsigned modifiers) {
  Qt::KeyboardModifiers out;
  for (const auto &[qt, bit] : kKeyModifiers)
    if (modifiers & bit)
      out |= qt;
  return out;
}

// Reads only the three button bits of the same mask.
inline Qt::MouseButtons toQtButtons(unsigned modifiers) {
  Qt::MouseButtons out;
  for (const auto &[qt, bit] : kButtonModifiers)
    if (modifiers & bit)
      out |= qt;
  return out;
}

// Keys outside the letter, digit and function-key runs. Where two Qt keys give one code, the
// first is the one sent.
inline constexpr std::array<std::pair<int, Key>, 21> kNamedKeys{
    {{Qt::Key_Backspace, keyBack},  {Qt::Key_Tab, keyTab},       {Qt::Key_Backtab, keyTab},
     {Qt::Key_Return, keyReturn},   {Qt::Key_Enter, keyReturn},  {Qt::Key_Shift, keyShift},
     {Qt::Key_Control, keyControl}, {Qt::Key_Alt, keyMenu},      {Qt::Key_Escape, keyEscape},
     {Qt::Key_Space, keySpace},     {Qt::Key_PageUp, keyPrior},  {Qt::Key_PageDown, keyNext},
     {Qt::Key_End, keyEnd},         {Qt::Key_Home, keyHome},     {Qt::Key_Left, keyLeft},
     {Qt::Key_Up, keyUp},           {Qt::Key_Right, keyRight},   {Qt::Key_Down, keyDown},
     {Qt::Key_Insert, keyInsert},   {Qt::Key_Delete, keyDelete}, {Qt::Key_Menu, keyApps}}};

// Digits and letters share their numbers in both sets, so those offsets are zero; F3 gives keyF1 +
// 2 = 114. A Qt key in no run and not in the table gives keyUnknown.
inline int toKey(int qtKey) {
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
    return key0 + (qtKey - Qt::Key_0);
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
    return keyA + (qtKey - Qt::Key_A);
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
    return keyF1 + (qtKey - Qt::Key_F1);
  for (const auto &[qt, key] : kNamedKeys)
    if (qt == qtKey)
      return key;
  return keyUnknown;
}

// The range checks use half-open bounds, so key0 + 10 and keyA + 26 are not taken as digits or
// letters and fall through to the table search.
inline int toQtKey(int key) {
  if (key >= key0 && key < key0 + 10)
    return Qt::Key_0 + (key - key0);
  if (key >= keyA && key < keyA + 26)
    return Qt::Key_A + (key - keyA);
  if (key >= keyF1 && key < keyF1 + 12)
    return Qt::Key_F1 + (key - keyF1);
  // The first matching entry wins, so keyTab gives Key_Tab, never Key_Backtab, and keyReturn gives
  // Key_Return, never Key_Enter.
  for (const auto &[qt, named] : kNamedKeys)
    if (named == key)
      return qt;
  return Qt::Key_unknown;
}

// Any other action, IgnoreAction included, gives DropEffect::None.
inline DropEffect toEffect(Qt::DropAction a) {
  return a == Qt::MoveAction   ? DropEffect::Move
         : a == Qt::LinkAction ? DropEffect::Link
         : a == Qt::CopyAction ? DropEffect::Copy
                               : DropEffect::None;
}

inline Qt::DropAction toAction(DropEffect e) {
  // DropEffect::None, or a value that is not one single effect, gives Qt::IgnoreAction.
  return e == DropEffect::Move   ? Qt::MoveAction
         : e == DropEffect::Link ? Qt::LinkAction
         : e == DropEffect::Copy ? Qt::CopyAction
                                 : Qt::IgnoreAction;
}

} // namespace tarvo::platform
