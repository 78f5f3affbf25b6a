#include "Gallery.h"

#include "Controls/DDUI/DDUIImage.h"
#include "Controls/DDUI/DDUISkin.h"
#include "Controls/DDUI/DDUIText.h"
#include "app/MainFrame.h"
#include "platform/Application.h"

#include <algorithm>
#include <map>

namespace tarvo::preview {

using namespace ddui;

namespace {

constexpr int kWidth = 1180; // the window, logical pixels
constexpr int kTop = 92;     // below the skin's header band
constexpr int kMargin = 20;  // around and between sections
constexpr int kTitleHeight = 22;
constexpr std::uint32_t kCard = 0xFFFFFFFF;
constexpr std::uint32_t kCardEdge = 0xFFDCE4EE;

std::multimap<int, const GallerySection *> &Registry() {
  static std::multimap<int, const GallerySection *> sections;
  return sections;
}

// A white card with a hairline edge that holds one section.
class SectionCard : public TDduiParentControl {
public:
  using TDduiParentControl::TDduiParentControl;
  std::string Title;
  void DrawTo(TDduiSurface &surface) override {
    const TRect r = CachedRect();
    FillSurfaceRect(surface, {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, kCard);
    for (const TRect &edge : {TRect{r.left, r.top, r.right, r.top + 1},
                              TRect{r.left, r.bottom - 1, r.right, r.bottom},
                              TRect{r.left, r.top, r.left + 1, r.bottom},
                              TRect{r.right - 1, r.top, r.right, r.bottom}})
      FillSurfaceRect(surface, edge, kCardEdge);
    TDduiFont font;
    font.bold = true;
    font.pointSize = 9;
    font.color = RGBColor(0x1d, 0x3b, 0x5e);
    DrawSurfaceText(surface, font, {r.left + 10, r.top + 4, r.right - 10, r.top + kTitleHeight},
                    platform::tfSingleLine | platform::tfVCenter | platform::tfEndEllipsis, Title);
  }
};

// A still picture of another window's face.
class WindowPicture : public TDduiGraphicControl {
public:
  WindowPicture(TDduiControl *parent, TPngImage face) : TDduiGraphicControl(parent) {
    face_ = std::move(face);
    RepaintOnStateChange = false;
  }
  void DrawTo(TDduiSurface &surface) override { DrawPngAt(face_, surface, CachedRect()); }

private:
  TPngImage face_;
};

} // namespace

GallerySection::GallerySection(std::string title, int order, TSize size, Build build)
    : Title(std::move(title)), Order(order), Size(size), Builder(std::move(build)) {
  Registry().emplace(Order, this);
}

std::vector<const GallerySection *> GallerySections() {
  std::vector<const GallerySection *> out;
  for (const auto &[order, section] : Registry())
    out.push_back(section);
  return out;
}

GalleryContext::GalleryContext(TDDUIForm &form, std::string skinDir)
    : form_(form), skinDir_(std::move(skinDir)) {}

TPngImage GalleryContext::Skin(const std::string &name) {
  TPngImage png;
  if (!LoadSkin(png, skinDir_, name, platform::deviceScale()))
    missing_.push_back(name);
  return png;
}

TDduiFont GalleryContext::TextFont() const {
  TDduiFont font;
  font.color = RGBColor(0x1d, 0x3b, 0x5e);
  return font;
}

void GalleryContext::AddWindowPicture(TDduiControl *area, const TDDUIForm &window, int x, int y) {
  const TPngImage face = SurfaceToPng(window.Surface());
  const TSize size = LogicalSize(face);
  auto *picture = new WindowPicture(area, face);
  picture->SetBounds(x, y, size.width, size.height);
}

void GalleryContext::RunAfterShow() {
  for (auto &step : afterShow_)
    step();
  afterShow_.clear();
}

Gallery MakeGallery(const std::string &skinDir, std::string &error) {
  Gallery gallery;
  gallery.Form = app::MakeMainFrame(skinDir, error);
  if (!gallery.Form)
    return {};
  TDDUIForm &form = *gallery.Form;
  form.SetCaption("Tarvo Video Converter: controls");
  gallery.Context = std::make_unique<GalleryContext>(form, skinDir);
  // Sections flow left to right in rows as wide as the window.
  int x = kMargin, y = kTop, rowHeight = 0;
  for (const GallerySection *section : GallerySections()) {
    const int w = section->Size.width + 2, h = section->Size.height + kTitleHeight + 2;
    if (x > kMargin && x + w > kWidth - kMargin) {
      x = kMargin;
      y += rowHeight + kMargin;
      rowHeight = 0;
    }
    auto *card = new SectionCard(&form);
    card->Title = section->Title;
    card->Name = "Section " + section->Title;
    card->SetBounds(x, y, w, h);
    auto *area = new TDduiParentControl(card);
    area->SetBounds(1, kTitleHeight + 1, section->Size.width, section->Size.height);
    section->Builder(*gallery.Context, area);
    x += w + kMargin;
    rowHeight = std::max(rowHeight, h);
  }
  // The skin's footer band (the bottom 111 pixels) stays below the last row.
  const int height = std::max(561, y + rowHeight + kMargin + 111);
  form.Constraints = {kWidth, height, 0, 0};
  form.SetBounds(20, 20, kWidth, height);
  return gallery;
}

void ShowGallery(Gallery &gallery) {
  gallery.Form->Show();
  gallery.Context->RunAfterShow();
  gallery.Form->RedrawAll();
}

} // namespace tarvo::preview
