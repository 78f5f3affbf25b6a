#pragma once

// A windowless check box, or a radio item when RadioItem is set: checking a radio item unchecks
// the other radio items of its RadioGroup in the same parent. Space toggles it from the keyboard;
// the arrow keys move through a radio group.

#include "DDUIButtonFace.h"
#include "DDUICore.h"

#include <functional>
#include <string>

namespace tarvo::ddui {

class TDDUICheckBox : public TDduiGraphicControl {
public:
  explicit TDDUICheckBox(TDduiControl *parent = nullptr);

  int CheckStateCount = 8;
  int TextOffset = 0;
  TColor FontColorNormal = 0x000000;
  TColor FontColorOver = 0xFF0000;
  TColor FontColorDown = 0x800000;
  TColor FontColorDisable = 0x808080;

  // Asked before a press acts; setting doChange to false ignores the press.
  std::function<void(TDDUICheckBox *sender, bool &doChange)> OnDduiRadioChange;
  std::function<void(TDDUICheckBox *sender, TDduiSurface &surface, const TRect &rect)> OnAfterDraw;

  void SetImgCheckBox(const TPngImage &strip);
  void SetImgRadioBox(const TPngImage &strip);
  void SetRadioItem(bool radio);
  bool RadioItem() const { return radioItem_; }
  int RadioGroup = 0;
  void SetChecked(bool checked);
  bool Checked() const { return checked_; }
  void SetCaption(const std::string &caption);
  const std::string &Caption() const { return caption_; }
  // The frame shown now, by the frame order of the strip.
  int CurrentFrame() const;
  bool CaptionTruncated() const { return truncated_; }

  void DrawTo(TDduiSurface &surface) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  bool KeyDown(int key, TShiftState shift) override;
  void FocusChanged(bool focused) override;
  void ScaleChanged() override { Prepare(); }

protected:
  void TopLayerChanged() override { Prepare(); }

private:
  void Prepare();
  // Asks OnDduiRadioChange whether a press may act.
  bool MayChange();
  // What a press does: toggles, except that a checked radio item stays checked.
  void Toggle();
  void UncheckRadioSiblings();
  // The radio item of the same group before or after this one, in focus order.
  TDDUICheckBox *NeighbourRadio(int direction) const;

  TPngImage imgCheck_, imgRadio_;
  bool radioItem_ = false;
  bool checked_ = false;
  std::string caption_;
  TButtonFace face_;
  TCaptionHint captionHint_;
  bool truncated_ = false;
};

} // namespace tarvo::ddui
