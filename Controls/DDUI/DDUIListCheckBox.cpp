/*
 * Cuts a 4-state strip into frames indexed hovered * 2 + checked (0 plain, 1 checked, 2 hovered, 3
 * both). Any other state count leaves all frames empty, and while Empty() is true, Size gives 0x0
 * and Draw draws nothing.
 */
#include "DDUIListCheckBox.h"
#include "DDUIImage.h"
#include "DDUISkin.h"

namespace tarvo::ddui {

void TDduiListCheckBoxes::Prepare(const TPngImage &strip, int stateCount) {
  for (int i = 0; i < 4; ++i)
    frames_[i] = stateCount == 4 ? CutStateFrame(strip, 4, i) : TPngImage{};
}

TSize TDduiListCheckBoxes::Size() const {
  return Empty() ? TSize{0, 0} : LogicalSize(frames_[0]);
}

TRect TDduiListCheckBoxes::BoxAt(int left, int top) const {
  return TRect::fromSize(left, top, Size().width, Size().height);
}

void TDduiListCheckBoxes::Draw(TDduiSurface &surface, const TRect &box, bool checked,
                               bool hovered) const {
  if (!Empty())
    DrawPngAt(frames_[(hovered ? 2 : 0) + (checked ? 1 : 0)], surface, box);
}

} // namespace tarvo::ddui
