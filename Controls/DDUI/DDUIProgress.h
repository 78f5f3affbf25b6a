#pragma once

// A skinned progress bar, across or upwards: a background, a loaded part (how much is ready, as
// a buffer would be) under the done part, which turns to the warning or pass picture past those
// levels; an optional stripe moving over the done part and an optional percentage.

#include "DDUICore.h"
#include "core/PngImage.h"

#include <memory>
#include <string>

namespace tarvo::platform {
class Timer;
}

namespace tarvo::ddui {

enum class TProgressKind { TpHor, TpVer };

class TDDUIProgress : public TDduiGraphicControl {
public:
  explicit TDDUIProgress(TDduiControl *parent = nullptr);
  ~TDDUIProgress() override;

  // Pictures: cut three ways along the bar by ImgSplit (Left/Right across, Top/Bottom upwards),
  // the ends kept, the middle stretched.
  TPngImage ImgBack, ImgLoad, ImgFront, imgWarning, imgpass;
  TPngImage ImgAni; // the moving stripe, repeated along the done part
  TDduiPadding ImgSplit;
  TProgressKind kind = TProgressKind::TpHor;
  // At or past these positions the done part uses imgWarning or imgpass (0: never).
  int WarningLevel = 0, Passlevel = 0;
  bool ShowPrecent = false;
  std::string AheadPrecentStr;
  // The done part reveals a whole-bar front picture instead of squeezing it into its length.
  bool UseFrontWhole = false;
  int DrawInterval = 40;

  void SetRange(int min, int max);
  int Min() const { return min_; }
  int Max() const { return max_; }
  void SetPosition(int position);
  int Position() const { return position_; }
  void SetLoadValue(int value);
  int LoadValue() const { return load_; }
  void SetAniActive(bool on);
  bool AniActive() const { return aniActive_; }
  // The percentage shown: AheadPrecentStr then the rounded percent.
  std::string PercentText() const;
  // The logical length along the bar that a value fills.
  int FilledLength(int value) const;

  void DrawTo(TDduiSurface &surface) override;

private:
  TPngImage Compose(const TPngImage &picture, int length, double scale) const;
  void DrawPart(TDduiSurface &surface, const TPngImage &picture, int length, bool whole);
  const TPngImage &FrontPicture() const;

  int min_ = 0, max_ = 100, position_ = 0, load_ = 0;
  bool aniActive_ = false;
  int aniOffset_ = 0;
  std::unique_ptr<platform::Timer> timer_;
};

} // namespace tarvo::ddui
