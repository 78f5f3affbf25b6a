#pragma once

// A windowed container: a plain colour faded by Alpha (nothing at Alpha 0, so the pages of the
// main window sit on the skin), or a skinned background whose ends stay and whose middle
// stretches.

#include "DDUICore.h"
#include "DDUIImage.h"
#include "core/PngImage.h"

#include <functional>

namespace tarvo::ddui {

class TDDUIPanel : public TDduiParentControl {
public:
  explicit TDDUIPanel(TDduiControl *parent = nullptr);

  TColor SurfaceColor = 0xFF0000;
  TDduiPadding ImgSplit;
  // After the background; setting needResetAlpha makes the panel opaque.
  std::function<void(TDDUIPanel *sender, TDduiSurface &surface, const TRect &rect,
                     bool &needResetAlpha)>
      OnAfterPaint;

  void SetImgBack(const TPngImage &picture);
  const TPngImage &ImgBack() const { return imgBack_; }

  void DrawTo(TDduiSurface &surface) override;

private:
  // Cuts the background once per picture, split and density.
  void PrepareBack(double scale);
  void DrawBack(TDduiSurface &surface, const TRect &r);

  TPngImage imgBack_;
  TPng3 back_;
  bool split_ = false, vertical_ = false;
  double backScale_ = 0;
  TDduiPadding backSplit_;
};

} // namespace tarvo::ddui
