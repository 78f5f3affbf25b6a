#pragma once

// A shown, unskinned window to put controls on, and the pointer helpers tests drive it with.

#include "Controls/DDUI/DDUIForm.h"

#include "platform/SyntheticInput.h"

namespace tarvo::ddui::test {

struct PlainForm {
  TDDUIForm form;
  explicit PlainForm(int width = 400, int height = 300) {
    form.SetBounds(50, 50, width, height);
    form.SetCaption("Test");
    form.Show();
  }
  platform::Window &window() { return form.Window(); }
  // The point of a control's own coordinates in the window.
  static TPoint At(const TDduiControl &c, int x, int y) { return c.ToTopLayer({x, y}); }
  void move(TPoint p, unsigned buttons = 0) { platform::sendMouseMove(window(), p, buttons); }
  void press(TPoint p, TMouseButton b = TMouseButton::Left) {
    platform::sendMousePress(window(), p, b);
  }
  void release(TPoint p, TMouseButton b = TMouseButton::Left) {
    platform::sendMouseRelease(window(), p, b);
  }
  void click(TPoint p, TMouseButton b = TMouseButton::Left) {
    move(p);
    press(p, b);
    release(p, b);
  }
  void wheel(TPoint p, int delta) { platform::sendWheel(window(), p, delta); }
  void key(int k, unsigned modifiers = 0) { platform::sendKey(window(), k, modifiers, ""); }
};

} // namespace tarvo::ddui::test
