#pragma once

// TDDUIImage: a picture from its own property, else an item of an image storage, else an item
// of an image list; drawn at the top-left, centred or stretched. A smooth control stretches its
// own picture smoothly, for photographs and video frames; skins keep their crisp pixels.

#include "DDUICore.h"
#include "DDUIImageList.h"
#include "DDUIImageStorage.h"
#include "DDUISmoothScale.h"
#include "core/PngImage.h"

#include <functional>

namespace tarvo::ddui {

class TDDUIImage : public TDduiGraphicControl {
public:
  explicit TDDUIImage(TDduiControl *parent = nullptr);

  TDDUIImageStorage *ImgStorage = nullptr;
  TDDUIImageList *ImgList = nullptr;
  bool AutoImageSize = false;
  // After drawing; a non-empty resetAlphaRect (logical, in the surface) gets the Alpha.
  std::function<void(TDDUIImage *sender, TDduiSurface &surface, const TRect &rect,
                     TRect &resetAlphaRect)>
      OnAfterDrawPaint;
  // Before the picture is drawn, on what lies under it.
  std::function<void(TDDUIImage *sender, TDduiSurface &surface, const TRect &rect,
                     TRect &resetAlphaRect)>
      OnBufferBeforeDraw;

  void SetPicture(const TPngImage &picture);
  const TPngImage &Picture() const { return picture_.Picture(); }
  // Takes the index when the storage or the list holds it; with AutoImageSize the control takes
  // that picture's size.
  void SetImageIndex(int index);
  int ImageIndex() const { return index_; }
  void SetCenter(bool on);
  void SetStretch(bool on);
  void SetSmooth(bool on);
  bool Center() const { return center_; }
  bool Stretch() const { return stretch_; }
  bool Smooth() const { return smooth_; }
  // The picture drawn now: Picture, else the storage's item, else the list's.
  const TPngImage &Source() const;

  void DrawTo(TDduiSurface &surface) override;

private:
  TDduiSmoothPicture picture_;
  int index_ = -1;
  bool center_ = false;
  bool stretch_ = false;
  bool smooth_ = false;
};

} // namespace tarvo::ddui
