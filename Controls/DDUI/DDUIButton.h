#pragma once

// A windowless push button or page tab drawn from a state strip, with an optional glyph and a
// caption. Tab buttons (ButtonTab) stay selected once pressed and deselect the other tabs of
// their group in the same parent.

#include "DDUIButtonFace.h"
#include "DDUICore.h"
#include "DDUIImageList.h"

#include <functional>
#include <string>

namespace tarvo::ddui {

enum class TBtnStatus { bsNormal, bsOver, bsDown, bsDisable, bsSelect, bsFocus };
enum class TGlyphLayout { tlGlphyLeft, tlGlphyTop, tlGlphyRight, tlGlphyBottom };

class TDDUIButton : public TDduiGraphicControl {
public:
  explicit TDDUIButton(TDduiControl *parent = nullptr);

  // Skin and layout; set them, then call Invalidate() (the setters below do it themselves).
  int BtnStateCount = 4;
  TDduiPadding BtnSplit;
  TGlyphLayout Layout = TGlyphLayout::tlGlphyLeft;
  TDDUIImageList *Imagelist = nullptr;
  TDDUIImageList *ImgBtnBackList = nullptr;
  int Imgindex = -1;
  bool ButtonTab = false;
  int GroupIndex = -1;
  int GraphTopFix = 0, GraphLeftFix = 0, CaptionTopFix = 0, CaptionLeftFix = 0;
  bool JustCaptionLeft = false, JustUseImgList = false, RightJustify = false, CenterJustify = false;
  int RightLimite = 0;
  TDduiFont FontNormal, FontOver, FontDown, FontDisable, FontSelect, FontFocus;
  bool ShowAccelChar = true;
  bool AutoSize = true;

  TNotifyEvent OnSelect;
  std::function<void(TDDUIButton *sender, TDduiSurface &surface)> OnAfterDraw;

  void SetImgBtn(const TPngImage &strip);
  const TPngImage &ImgBtn() const { return imgBtn_; }
  // After changing BtnStateCount, BtnSplit or AutoSize.
  void SkinChanged();
  void SetCaption(const std::string &caption);
  const std::string &Caption() const { return caption_; }
  void SetGraph(const TPngImage &glyph);
  const TPngImage &Graph() const { return graph_; }
  void SetBtnStatus(TBtnStatus status);
  TBtnStatus BtnStatus() const { return status_; }
  // The state shown now: disabled, else selected, pressed, hovered or normal.
  TBtnStatus CurrentStatus() const;
  // Makes a tab button the selected one of its group, as a press does.
  void Select();
  // Whether the caption was cut at the last drawing.
  bool CaptionTruncated() const { return truncated_; }
  const TButtonFace &Face() const { return face_; }

  void DrawTo(TDduiSurface &surface) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  bool KeyDown(int key, TShiftState shift) override;
  void FocusChanged(bool focused) override;
  // A group of tabs is one stop, its selected tab; Left and Right go from tab to tab.
  bool CanFocus() const override;
  void ScaleChanged() override { Prepare(); }

protected:
  void Resized() override { Prepare(); }
  void TopLayerChanged() override { Prepare(); }

private:
  void Prepare();
  const TPngImage &StatePicture(TBtnStatus status) const;
  const TDduiFont &StateFont(TBtnStatus status) const;
  // Draws the glyph and returns its rectangle (empty when none was drawn).
  TRect DrawGlyph(TDduiSurface &surface, TBtnStatus status, int captionLeft);
  void DrawCaption(TDduiSurface &surface, TBtnStatus status, const TRect &glyph);
  // The tab of the same group before or after this one, by position.
  TDDUIButton *NeighbourTab(int direction) const;

  TPngImage imgBtn_, graph_;
  std::string caption_;
  TBtnStatus status_ = TBtnStatus::bsNormal;
  TButtonFace face_;
  TCaptionHint captionHint_;
  bool truncated_ = false;
  bool preparing_ = false;
};

} // namespace tarvo::ddui
