#pragma once

// A frame for windows that must show native child windows, which a per-pixel-alpha window
// cannot: an opaque window shaped by a region, with an optional separate shadow window.

#include "DDUIForm.h"

#include <chrono>
#include <memory>

namespace tarvo::platform {
class Timer;
}

namespace tarvo::ddui {

class TBorderForm;

class TTarvoForm : public TDDUIForm {
public:
  TTarvoForm();
  ~TTarvoForm() override;
  void SetParent(TDduiControl *parent) override;

  bool AlphaAnimationEffect = true;
  TPngImage ImgShadowForm, ImgGrip, ImgBorder;
  TColor FormKillColor = clNone;
  TTarvoPadding BoderSplit;
  int ShadowWidth = 16;
  bool Exborder = true;
  bool ExBorderRgn = true;
  bool BtnShowHint = true;
  int CaptionHeight = 30;
  TColor SkinColor = clNone;

  std::function<void(TTarvoForm *sender)> OnTarvoTitleChange;

  // The window's shape as rows of rectangles; empty when the window is not shaped.
  const std::vector<TRect> &Region() const { return region_; }
  bool ShadowVisible() const;
  TRect ShadowBounds() const;
  // Opacity while fading in, 0..255.
  int FadeAlpha() const { return fadeAlpha_; }
  void Show();

protected:
  void BuildSkin() override;
  void PlaceCaptionButtons() override;
  void ComputeRects() override;
  void DrawLogoAndTitle() override;
  void GeometryChanged() override;

private:
  void MakeRegion();
  void FadeStep();

  std::vector<TRect> region_;
  std::unique_ptr<TBorderForm> shadow_;
  std::unique_ptr<platform::Timer> fadeTimer_;
  int fadeAlpha_ = 255;
  std::chrono::steady_clock::time_point lastFadeStep_;
};

} // namespace tarvo::ddui
