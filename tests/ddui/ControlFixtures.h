#pragma once

// A shown form with a plain face for control tests, and strips whose frames are told apart by
// colour.

#include "Controls/DDUI/DDUIForm.h"
#include "PngFixtures.h"

#include "platform/SyntheticInput.h"

#include <vector>

namespace tarvo::ddui::test {

// Frame i of a test strip is filled with FrameColour(i).
inline Rgba FrameColour(int i) {
  static const Rgba colours[] = {{200, 0, 0, 255},     {0, 200, 0, 255},   {0, 0, 200, 255},
                                 {100, 100, 100, 255}, {200, 200, 0, 255}, {0, 200, 200, 255},
                                 {200, 0, 200, 255},   {50, 100, 150, 255}};
  return colours[i % 8];
}

inline std::uint32_t FrameArgb(int i) {
  const Rgba c = FrameColour(i);
  return Argb(c[3], c[0], c[1], c[2]);
}

// count frames of frameWidth x height side by side.
inline TPngImage StripOf(int count, int frameWidth, int height) {
  return MakePng(count * frameWidth, height,
                 [frameWidth](int x, int) { return FrameColour(x / frameWidth); });
}

// A 400 x 300 form at (50, 50) with an opaque grey face, shown.
struct ShownForm {
  TDDUIForm form;
  static constexpr std::uint32_t kFace = 0xFFF0F0F0;
  ShownForm() {
    form.SetBounds(50, 50, 400, 300);
    form.SetColor(RGBColor(0xF0, 0xF0, 0xF0));
    form.CutPoint = TCutPoint::TcNone;
    form.SetFormBtns(0);
    form.Show();
  }
  platform::Window &window() { return form.Window(); }
  void move(int x, int y, unsigned buttons = 0) {
    platform::sendMouseMove(window(), {x, y}, buttons);
  }
  void press(int x, int y) { platform::sendMousePress(window(), {x, y}); }
  void release(int x, int y) { platform::sendMouseRelease(window(), {x, y}); }
  void click(int x, int y) {
    move(x, y);
    press(x, y);
    release(x, y);
  }
  void key(int code, unsigned modifiers = 0, const std::string &text = "") {
    platform::sendKey(window(), code, modifiers, text);
  }
  // Rectangles pushed since the last call (recording starts with the first call).
  std::vector<TRect> takePushes() {
    std::vector<TRect> rects;
    for (const auto &p : window().pushes())
      rects.push_back(p.rect);
    window().recordPushes(true); // starts afresh
    return rects;
  }
};

} // namespace tarvo::ddui::test
