/*
 * An opaque skinned top-level window whose shape is a list of one-pixel-high rectangles, with its
 * drop shadow drawn in a separate layered window that ignores input. GeometryChanged rebuilds the
 * region, applies it as the window mask and repositions the shadow. FadeStep calls GeometryChanged
 * once the fade-in reaches full opacity, so the shadow can appear then. BuildSkin paints the form
 * image nine-sliced over opaque black, and ComputeRects lays out the logo and title in the caption
 * band.
 */
#include "TarvoForm.h"
#include "DDUIImage.h"
#include "DDUISkin.h"

#include "platform/Application.h"

#include <chrono>
#include <cmath>
#include <stdexcept>

namespace tarvo::ddui {

namespace {
constexpr int kCornerRadius = 5;
}

// The click-through shadow around the frame, ShadowWidth larger on every side.
class TBorderForm : private platform::WindowEvents {
public:
  // Clicks pass through the shadow to whatever lies under it.
  TBorderForm() : window_(*this, platform::WindowKind::Layered) {
    window_.setTransparentForInput(true);
  }
  void Place(const TRect &formBounds, int width, const TPngImage &border, const TDduiPadding &split,
             bool visible) {
    const TRect r{formBounds.left - width, formBounds.top - width, formBounds.right + width,
                  formBounds.bottom + width};
    // An empty rectangle, a missing image or a hidden form hides the shadow instead of drawing it.
    if (r.isEmpty() || border.Empty() || !visible) {
      window_.hide();
      return;
    }
    window_.setGeometry(r);
    const double scale = window_.devicePixelRatio();
    // The nine-slice image is redrawn and pushed only when the device size or scale changes; a
    // plain move just sets the geometry.
    if (face_.Scale != scale || face_.Width() != face_.ToDevice(r.width()) ||
        face_.Height() != face_.ToDevice(r.height())) {
      face_.Scale = scale;
      face_.SetSize(face_.ToDevice(r.width()), face_.ToDevice(r.height()));
      face_.Clear(0);
      const TDduiPadding deviceSplit{face_.ToDevice(split.Left), face_.ToDevice(split.Top),
                                     face_.ToDevice(split.Right), face_.ToDevice(split.Bottom)};
      StretchDraw9(face_, PngToSurface(MatchScale(border, scale)), deviceSplit,
                   TSurfaceCombine::scOpaque);
      window_.push(face_.Bits(), face_.Width(), face_.Height(), scale);
    }
    window_.show();
  }
  bool Visible() const { return window_.isVisible(); }
  TRect Bounds() const { return window_.geometry(); }

private:
  platform::Window window_;
  TDduiSurface face_;
};

TTarvoForm::TTarvoForm() : TDDUIForm(platform::WindowKind::Plain) {
  BtnMinHint = "Minimize";
  BtnMaxHint = "Maximize";
  BtnRestoreHint = "Restore";
  BtnCloseHint = "Close";
  BtnMenuHint = "Custom Menu";
  BtnSkinHint = "Skin";
  CutPoint = TCutPoint::TcNone;
  SetUseSkin(true);
}

TTarvoForm::~TTarvoForm() = default;

void TTarvoForm::SetParent(TDduiControl *parent) {
  // Any non-null parent is refused, so this form exists only as a top-level window.
  if (parent)
    throw std::logic_error("TarvoForm requires a FORM as parent!");
}

void TTarvoForm::Show() {
  // An unsplit skin on a fixed-size window gives the window its size.
  if (FormSplit == TDduiPadding{} && !SupportReSize && !ImgForm().Empty()) {
    const TSize size = LogicalSize(ImgForm());
    SetBounds(Left(), Top(), size.width, size.height);
  }
  if (AlphaAnimationEffect) {
    // Opacity is set to zero before the window is shown, so no unfaded frame appears.
    fadeAlpha_ = 0;
    Window().setOpacity(0);
    fadeTimer_ = std::make_unique<platform::Timer>([this] { FadeStep(); });
    fadeTimer_->start(1);
  }
  TDDUIForm::Show();
}

void TTarvoForm::FadeStep() {
  const auto now = std::chrono::steady_clock::now();
  // Ticks closer than 6 ms apart are ignored. Each accepted tick adds 10, so 0 reaches 255 after
  // 26 steps: 250, then capped at 255.
  if (now - lastFadeStep_ < std::chrono::milliseconds(6))
    return;
  lastFadeStep_ = now;
  fadeAlpha_ = std::min(255, fadeAlpha_ + 10);
  Window().setOpacity(fadeAlpha_ / 255.0);
  if (fadeAlpha_ == 255) {
    fadeTimer_->stop();
    // The shadow stays hidden while fadeAlpha_ is below 255, so it is placed again now.
    GeometryChanged();
  }
  if (fadeTimer_->isActive())
    fadeTimer_->start(6);
}

void TTarvoForm::BuildSkin() {
  const int W = Width(), H = Height();
  SizeSurface();
  if (ImgForm().Empty()) {
    TDDUIForm::BuildSkin();
    return;
  }
  TDduiSurface &surface = Surface();
  const TPngImage dense = MatchScale(ImgForm(), surface.Scale);
  const TPngImage skin = SkinColor == clNone ? dense : RecolorPng(dense, SkinColor, 255);
  // Areas the slices do not cover stay opaque black rather than transparent.
  surface.Clear(0xFF000000u);
  // Corners at the corners, every other piece stretched between them.
  const TDduiPadding split{surface.ToDevice(FormSplit.Left), surface.ToDevice(FormSplit.Top),
                           surface.ToDevice(FormSplit.Right), surface.ToDevice(FormSplit.Bottom)};
  StretchDraw9(surface, PngToSurface(skin), split, TSurfaceCombine::scOpaque);
  const TSize grip = LogicalSize(ImgGrip);
  // The grip sits 2 logical pixels in from the bottom-right corner.
  if (SupportReSize && !ImgGrip.Empty())
    DrawPngAt(ImgGrip, surface,
              TRect::fromSize(W - 2 - grip.width, H - 2 - grip.height, grip.width, grip.height));
}

void TTarvoForm::PlaceCaptionButtons() {
  for (TDFButton *b : {btnClose_, btnMax_, btnMin_, btnMenu_, btnSkin_})
    if (b)
      b->Showhint = BtnShowHint;
  // Buttons line up from 4 pixels inside the right edge, shifted by BtnRightFix.
  LineUpCaptionButtons(BtnTopFix(), Width() + BtnRightFix() - 4);
}

void TTarvoForm::ComputeRects() {
  const TRect caption{0, 0, Width(), CaptionHeight};
  TRect logo;
  const TSize logoSize = LogicalSize(ImgLogo), picture = LogicalSize(ImgCaption);
  if (!ImgLogo.Empty())
    logo = TRect::fromSize(LogoLeftFix + 4, (CaptionHeight - logoSize.height) / 2 + LogoTopFix,
                           logoSize.width, logoSize.height);
  const int left = ImgLogo.Empty() ? TitleLeftFix + 4 : logo.right + TitleLeftFix + 4;
  TRect title;
  if (!ImgCaption.Empty()) {
    title = TRect::fromSize(left, TitleTopFix + (CaptionHeight - picture.height) / 2, picture.width,
                            picture.height);
  } else {
    const TDFButton *leftmost = LeftmostButton();
    const int right = leftmost ? leftmost->Left() - 4 : Width() - 4;
    // An empty caption is measured as "Ag" so the title rectangle still gets a line's height.
    const int h = MeasureSurfaceText(CaptionFont(), Caption().empty() ? "Ag" : Caption()).height;
    const int top = TitleTopFix + (CaptionHeight - h) / 2;
    // The right edge is clamped to left, so a crowded caption bar gives an empty title rather than
    // a negative width.
    title = {left, top, std::max(left, right), top + h};
  }
  SetRects(caption, logo, title);
}

void TTarvoForm::DrawLogoAndTitle() {
  TDDUIForm::DrawLogoAndTitle();
  if (ImgCaption.Empty() && !Caption().empty() && OnTarvoTitleChange)
    OnTarvoTitleChange(this);
}

void TTarvoForm::MakeRegion() {
  region_.clear();
  const int W = Width(), H = Height();
  if (W <= 0 || H <= 0)
    return;
  // A maximized window is one full rectangle, with no kill colour and no rounded corners.
  if (FormState() == TFormState::TisMax) {
    region_.push_back({0, 0, W, H});
    return;
  }
  if (FormKillColor != clNone && !ImgForm().Empty()) {
    // Runs of logical pixels that differ from the kill colour, one row at a time.
    const TPngImage &skin = ImgForm();
    const TSize size = LogicalSize(skin);
    const double k = skin.Scale();
    // Only the area covered by both the window and the skin gets rectangles; outside it, the
    // window shape has no pixels.
    for (int y = 0; y < std::min(H, size.height); ++y) {
      int start = -1;
      // x runs one past the last column, where keep is false, so a run that reaches the right edge
      // is closed and stored.
      for (int x = 0; x <= std::min(W, size.width); ++x) {
        const bool keep = x < std::min(W, size.width) && [&] {
          // Logical pixels map to the image's own pixels through its scale, capped at the last row
          // and column.
          const std::uint8_t *p = skin.Pixel(std::min(skin.Width() - 1, int(x * k)),
                                             std::min(skin.Height() - 1, int(y * k)));
          return RGBColor(p[0], p[1], p[2]) != FormKillColor;
        }();
        if (keep && start < 0)
          start = x;
        else if (!keep && start >= 0) {
          region_.push_back({start, y, x, y + 1});
          start = -1;
        }
      }
    }
    return;
  }
  if (Exborder && ExBorderRgn) {
    // A rectangle with rounded corners: the corner rows are inset along a quarter circle.
    const int r = kCornerRadius;
    for (int y = 0; y < H; ++y) {
      const int fromEdge = std::min(y, H - 1 - y);
      int inset = 0;
      if (fromEdge < r) {
        // With radius 5, the insets from the edge row inward are 3, 1, 1, 0, 0.
        const double dy = r - fromEdge - 0.5;
        inset = int(std::ceil(r - std::sqrt(double(r) * r - dy * dy) - 0.5));
      }
      region_.push_back({inset, y, W - inset, y + 1});
    }
  }
}

void TTarvoForm::GeometryChanged() {
  MakeRegion();
  Window().setMask(region_);
  if (!Exborder)
    return;
  if (!shadow_)
    shadow_ = std::make_unique<TBorderForm>();
  // The shadow shows only for a showing, unminimized, normal-state window whose fade has finished.
  const bool visible =
      Showing() && !Minimized() && fadeAlpha_ == 255 && FormState() == TFormState::TisNormal;
  shadow_->Place(BoundsRect(), ShadowWidth, ImgBorder.Empty() ? ImgShadowForm : ImgBorder,
                 BoderSplit, visible);
}

bool TTarvoForm::ShadowVisible() const {
  return shadow_ && shadow_->Visible();
}
TRect TTarvoForm::ShadowBounds() const {
  return shadow_ ? shadow_->Bounds() : TRect{};
}

} // namespace tarvo::ddui
