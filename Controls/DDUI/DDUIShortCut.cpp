/*
 * Matches key events against shortcuts and spells shortcuts out for menus, comparing and naming
 * only the Shift, Ctrl and Alt modifiers.
 */
#include "DDUIShortCut.h"

#include "platform/Input.h"

namespace tarvo::ddui {

namespace {

// Other bits of a shift state, such as mouse buttons held, are masked out before comparing.
constexpr TShiftState kKeyModifiers = platform::modShift | platform::modCtrl | platform::modAlt;

std::string KeyName(int key) {
  using namespace platform;
  // Digit and letter codes show as the character with the same code, F1 to F24 by number, and
  // anything unnamed as '#' and its code.
  if ((key >= key0 && key <= key0 + 9) || (key >= keyA && key <= keyA + 25))
    return std::string(1, char(key));
  if (key >= keyF1 && key < keyF1 + 24)
    return "F" + std::to_string(key - keyF1 + 1);
  switch (key) {
  case keyBack:
    return "Backspace";
  case keyTab:
    return "Tab";
  case keyReturn:
    return "Enter";
  case keyEscape:
    return "Esc";
  case keySpace:
    return "Space";
  case keyPrior:
    return "PgUp";
  case keyNext:
    return "PgDn";
  case keyEnd:
    return "End";
  case keyHome:
    return "Home";
  case keyLeft:
    return "Left";
  case keyUp:
    return "Up";
  case keyRight:
    return "Right";
  case keyDown:
    return "Down";
  case keyInsert:
    return "Ins";
  case keyDelete:
    return "Del";
  default:
    return "#" + std::to_string(key);
  }
}

} // namespace

bool TShortCut::Matches(int key, TShiftState shift) const {
  // An empty shortcut matches nothing, not even a key code of 0.
  return !Empty() && key == Key && (shift & kKeyModifiers) == (Shift & kKeyModifiers);
}

bool IsContextMenuKey(int key, TShiftState shift) {
  return TShortCut{platform::keyApps, 0}.Matches(key, shift) ||
         TShortCut{platform::keyF10, platform::modShift}.Matches(key, shift);
}

std::string ShortCutText(const TShortCut &shortCut) {
  if (shortCut.Empty())
    return {};
  std::string text;
  // Modifiers always come in the order Ctrl, Alt, Shift, so Ctrl+Shift+O, never Shift+Ctrl+O.
  if (shortCut.Shift & platform::modCtrl)
    text += "Ctrl+";
  if (shortCut.Shift & platform::modAlt)
    text += "Alt+";
  if (shortCut.Shift & platform::modShift)
    text += "Shift+";
  return text + KeyName(shortCut.Key);
}

} // namespace tarvo::ddui
