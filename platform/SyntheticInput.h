#pragma once

// Input made by the program itself and delivered through the same path as the desktop's:
// tests drive windows with it, and the preview program uses it to show hover states.

#include "Geometry.h"
#include "Input.h"

#include <string>
#include <vector>

namespace tarvo::platform {

class Window;

void sendMouseMove(Window &window, Point p, unsigned buttons = 0);
void sendMousePress(Window &window, Point p, MouseButton button = MouseButton::Left);
void sendMouseRelease(Window &window, Point p, MouseButton button = MouseButton::Left);
void sendDoubleClick(Window &window, Point p, MouseButton button = MouseButton::Left);
void sendMouseLeave(Window &window);
// The window loses the keyboard focus to another application's window.
void sendFocusOut(Window &window);
void sendWheel(Window &window, Point p, int delta);
// key is one of the toolkit's key codes; the key is pressed and released.
void sendKey(Window &window, int key, unsigned modifiers, const std::string &text);
// An input method's event: the text being composed, and the text it commits (either may be empty).
void sendInputMethod(Window &window, const std::string &preedit, const std::string &commit);

// A drag as a file manager offers it: its raw "text/uri-list", the effects it allows and the
// keys held. The left button is down throughout.
struct SyntheticDrag {
  std::string uriList;
  unsigned allowed =
      unsigned(DropEffect::Copy) | unsigned(DropEffect::Move) | unsigned(DropEffect::Link);
  unsigned modifiers = 0;
};
SyntheticDrag fileDrag(const std::vector<std::string> &paths, unsigned modifiers = 0);
// The drag enters and moves to p; answers the effect the window shows (None: "no drop").
DropEffect sendDragMove(Window &window, const SyntheticDrag &drag, Point p);
void sendDragLeave(Window &window);
// The drag moves to p and drops there; answers the effect reported back to the source.
DropEffect sendDrop(Window &window, const SyntheticDrag &drag, Point p);

} // namespace tarvo::platform
