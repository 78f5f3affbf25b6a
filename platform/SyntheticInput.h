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
void sendWheel(Window &window, Point p, int delta);
// key is one of the toolkit's key codes; the key is pressed and released.
// Drops local files at the point with the copy effect; answers the effect the owner chose.
DropEffect sendDrop(Window &window, const std::vector<std::string> &files, Point p);
void sendKey(Window &window, int key, unsigned modifiers, const std::string &text);

} // namespace tarvo::platform
