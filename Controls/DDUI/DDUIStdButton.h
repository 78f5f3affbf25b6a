#pragma once

// A windowed push button that takes the keyboard focus; Enter or Space presses it.

#include "DDUIButtonFace.h"
#include "DDUICore.h"

#include <string>

namespace tarvo::ddui {

class TDDUIStdButton : public TDduiParentControl {
public:
  explicit TDDUIStdButton(TDduiControl *parent = nullptr);

  int BtnStateCount = 4;
  TDduiPadding BtnSplit;
  int CaptionTopFix = 0, CaptionLeftFix = 0;
  bool AutoSizeFix = true;
  TDduiFont FontNormal, FontOver, FontDown, FontDisable, FontFocus;

  void SetImgBtn(const TPngImage &strip);
  const TPngImage &ImgBtn() const { return imgBtn_; }
  // After changing BtnStateCount, BtnSplit or AutoSizeFix.
  void SkinChanged();
  void SetCaption(const std::string &caption);
  const std::string &Caption() const { return caption_; }
  // The frame shown now: 3 disabled, 2 pressed, 1 hovered, 4 focused, 0 normal.
  int CurrentFrame() const;
  bool CaptionTruncated() const { return truncated_; }

  void DrawTo(TDduiSurface &surface) override;
  bool KeyDown(int key, TShiftState shift) override;
  void FocusChanged(bool focused) override;
  void ScaleChanged() override { Prepare(); }

protected:
  void Resized() override { Prepare(); }
  void TopLayerChanged() override { Prepare(); }

private:
  void Prepare();

  TPngImage imgBtn_;
  std::string caption_;
  TButtonFace face_;
  TCaptionHint captionHint_;
  bool truncated_ = false;
  bool preparing_ = false;
};

} // namespace tarvo::ddui
