#pragma once

// Input made by the program itself and delivered through the same path as the desktop's:
// tests drive windows with it, and the preview program uses it to show hover states.

#include "Geometry.h"
#include "Input.h"

#include <string>

namespace tarvo::platform {

class Window;

void sendMouseMove(Window &window, Point p, unsigned buttons = 0);
void sendMousePress(Window &window, Point p, MouseButton button = MouseButton::Left);
void sendMouseRelease(Window &window, Point p, MouseButton button = MouseButton::Left);
void sendDoubleClick(Window &window, Point p, MouseButton button = MouseButton::Left);
void sendMouseLeave(Window &window);
void sendWheel(Window &window, Point p, int delta);
// key is one of the toolkit's key codes; the key is pressed and released.
void sendKey(Window &window, int key, unsigned modifiers, const std::string &text);

} // namespace tarvo::platform
