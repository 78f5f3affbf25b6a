/*
 * Builds the controls gallery on the application's main frame. Sections register through static
 * GallerySection objects into a map by order. MakeGallery wraps each section in a titled card and
 * lets its builder fill the inner area. It then flows the card sizes into rows that fix the window
 * height, and hands cards and rows to a GalleryScroll. A GalleryContext carries skins, missing
 * names and after-show steps tagged by section index. ShowGallery must follow MakeGallery: it
 * shows the form, runs each step with its section scrolled into view, then returns to the first
 * row.
 */
#include "Gallery.h"

#include "GalleryRows.h"
#include "gallery/ListSkins.h"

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

constexpr int kWidth = 1240;    // the window, logical pixels
constexpr int kMaxHeight = 760; // with its place at (20, 20), inside a 1280x800 screen
constexpr int kTop = 92;        // below the skin's header band
constexpr int kFooter = 111;    // the skin's footer band
constexpr int kMargin = 20;     // around and between sections
constexpr int kBarWidth = 14;
constexpr int kTitleHeight = 22;
constexpr std::uint32_t kCard = 0xFFFFFFFF;
constexpr std::uint32_t kCardEdge = 0xFFDCE4EE;

// A function-local static, so sections that register from static objects in other files find the
// map built whatever the order of static initialization; the multimap keeps sections that share an
// order.
std::multimap<int, const GallerySection *> &Registry() {
  static std::multimap<int, const GallerySection *> sections;
  return sections;
}

// A white card with a hairline edge that holds one section.
class SectionCard : public TDduiParentControl {
public:
  using TDduiParentControl::TDduiParentControl;
  std::string Title;
  std::function<void(int delta)> OnWheel;
  // Reports the wheel as handled only when a handler is set, which MakeGallery does for every card
  // once the scroll exists.
  bool MouseWheel(int delta, TShiftState, int, int) override {
    if (OnWheel)
      OnWheel(delta);
    return bool(OnWheel);
  }
  // Fills the inside inset by one pixel, then the four one-pixel edge strips and the title in the
  // top band with 10 px padding; a 362x224 card at (20, 92) is filled from (21, 93) to (381, 315).
  void DrawTo(TDduiSurface &surface) override {
    const TRect r = CachedRect();
    FillSurfaceRect(surface, {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, kCard);
    for (const TRect &edge :
         {TRect{r.left, r.top, r.right, r.top + 1}, TRect{r.left, r.bottom - 1, r.right, r.bottom},
          TRect{r.left, r.top, r.left + 1, r.bottom}, TRect{r.right - 1, r.top, r.right, r.bottom}})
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
  // Registers its own address, so a section must outlive every call to GallerySections, as static
  // objects do.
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
  // A failed load records the name for the gallery to report and still returns the empty picture,
  // so building goes on.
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

void GalleryContext::RunAfterShow(const std::function<void(int section)> &bringIntoView) {
  for (Step &step : afterShow_) {
    bringIntoView(step.section);
    step.run();
  }
  afterShow_.clear();
}

Gallery MakeGallery(const std::string &skinDir, GalleryFit fit, std::string &error) {
  Gallery gallery;
  gallery.Form = app::MakeMainFrame(skinDir, error);
  if (!gallery.Form)
    return {};
  TDDUIForm &form = *gallery.Form;
  form.SetCaption("Tarvo Video Converter: controls");
  gallery.Context = std::make_unique<GalleryContext>(form, skinDir);
  std::vector<TSize> sizes;
  std::vector<SectionCard *> cards;
  for (const GallerySection *section : GallerySections()) {
    auto *card = new SectionCard(&form);
    card->Title = section->Title;
    card->Name = "Section " + section->Title;
    // The card adds two pixels for the edges and the title band to the area: a {360, 200} section
    // gives a 362x224 card with its area at (1, 23).
    card->SetBounds(0, 0, section->Size.width + 2, section->Size.height + kTitleHeight + 2);
    auto *area = new TDduiParentControl(card);
    area->SetBounds(1, kTitleHeight + 1, section->Size.width, section->Size.height);
    // Set before the builder so its AfterShow steps carry this card's index, the same index
    // GalleryScroll uses in BringIntoView.
    gallery.Context->BuildingSection(int(cards.size()));
    section->Builder(*gallery.Context, area);
    sizes.push_back({card->Width(), card->Height()});
    cards.push_back(card);
  }
  const int barLeft = kWidth - kMargin - kBarWidth;
  GalleryRows rows = FlowIntoRows(sizes, barLeft - kMargin - kMargin, kMargin);
  const int wholeHeight = kTop + rows.Height() + kMargin + kFooter;
  // For rows 900 tall the whole height is 92 + 900 + 20 + 111 = 1123; Screen caps it at 760, Whole
  // keeps 1123, and neither goes below 561, the height MakePreviewWindow gives the main frame.
  const int height =
      std::max(561, fit == GalleryFit::Screen ? std::min(kMaxHeight, wholeHeight) : wholeHeight);
  form.Constraints = {kWidth, height, 0, 0};
  form.SetBounds(20, 20, kWidth, height);
  // The band lies between header and footer; at height 760 it spans 92 to 629, so 537 pixels of
  // rows show at once.
  const TRect band{kMargin, kTop, barLeft - kMargin, height - kFooter - kMargin};
  gallery.Scroll = std::make_unique<GalleryScroll>(
      form, std::vector<TDduiControl *>(cards.begin(), cards.end()), std::move(rows), band,
      TRect{barLeft, band.top, barLeft + kBarWidth, band.bottom}, ScrollBarSkin(*gallery.Context));
  for (SectionCard *card : cards)
    card->OnWheel = [scroll = gallery.Scroll.get()](int delta) { scroll->WheelStep(delta); };
  return gallery;
}

void ShowGallery(Gallery &gallery) {
  gallery.Form->Show();
  // A step points at controls where the user sees them: popups open beside them on the screen,
  // and a list lays out only the rows it has drawn.
  gallery.Context->RunAfterShow(
      [scroll = gallery.Scroll.get()](int section) { scroll->BringIntoView(section); });
  gallery.Scroll->ScrollTo(0);
}

} // namespace tarvo::preview
