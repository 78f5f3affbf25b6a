// A hidden control, or one inside a hidden control, asked to redraw: what its parent shows in
// its place stays, and nothing is pushed.
#include "ControlFixtures.h"
#include "Controls/DDUI/DDUIButton.h"
#include "Controls/DDUI/DDUIEdit.h"
#include "Controls/DDUI/DDUIImageControl.h"
#include "Controls/DDUI/DDUILabel.h"
#include "Controls/DDUI/DDUIListView.h"
#include "Controls/DDUI/DDUIPanel.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tarvo::ddui;
using namespace tarvo::ddui::test;

namespace {

// The shared spot in form coordinates as left, top, right, bottom: 120 wide and 60 high; the
// control, the panel and the cover all take exactly these bounds.
const TRect kPlace{40, 60, 160, 120};
// The cover picture's colour {0x20, 0x80, 0xC0, 255} packed as ARGB, so placeIs can compare it
// with surface pixels.
constexpr std::uint32_t kCover = 0xFF2080C0;

// One control type under test: a name for the trace, a factory that builds it under a given
// parent, and poke.
struct Kind {
  const char *name;
  std::function<TDduiControl *(TDduiControl *parent)> make;
  // Redraw requests a program or a timer makes while the control is hidden.
  std::function<void(TDduiControl *)> poke;
};

// Four kinds; each poke changes content or state that would make a shown control paint.
const Kind kKinds[] = {
    {"edit",
     [](TDduiControl *p) {
       auto *edit = new TDDUIEdit(p);
       edit->SetText("typed");
       return edit;
     },
     [](TDduiControl *c) {
       auto *edit = static_cast<TDDUIEdit *>(c);
       edit->SetText("changed while hidden");
       edit->SelectAll();
       edit->Invalidate(); // what the caret's blink does
     }},
    {"list", [](TDduiControl *p) { return new TDDUIListView(p); },
     [](TDduiControl *c) {
       auto *list = static_cast<TDDUIListView *>(c);
       auto *item = new TDDUILvItem;
       item->SetCaption("row");
       list->AddItem(item);
       // The row is selected after it is added, so both the new row and the selection ask for a
       // repaint.
       item->SetSelected(true);
       list->Invalidate();
     }},
    {"label",
     [](TDduiControl *p) {
       auto *label = new TDDUILabel(p);
       label->SetCaption("label");
       return label;
     },
     [](TDduiControl *c) {
       static_cast<TDDUILabel *>(c)->SetCaption("renamed");
       c->SetEnabled(false);
     }},
    {"button",
     [](TDduiControl *p) {
       auto *button = new TDDUIButton(p);
       button->SetImgBtn(StripOf(4, 120, 60));
       return button;
     },
     [](TDduiControl *c) {
       c->PinState(true, true);
       c->Invalidate();
     }},
};

// The control at kPlace on the form, or in a panel there; whichever of the two hides, another
// control then paints kCover over the place.
struct HiddenCase : ShownForm {
  TDduiControl *control = nullptr;
  // Built in the member initialiser, before the constructor body, and hidden there so the first
  // RedrawAll shows the control, not the cover.
  TDDUIImage *cover = new TDDUIImage(&form);
  HiddenCase(const Kind &kind, bool inPanel) {
    TDduiControl *parent = &form;
    if (inPanel) {
      parent = new TDDUIPanel(&form);
      // The panel takes kPlace itself, so a control at 0, 0 inside it covers the same window
      // pixels as one placed directly on the form.
      parent->SetBounds(kPlace.left, kPlace.top, kPlace.width(), kPlace.height());
    }
    control = kind.make(parent);
    control->SetBounds(inPanel ? 0 : kPlace.left, inPanel ? 0 : kPlace.top, kPlace.width(),
                       kPlace.height());
    cover->SetVisible(false);
    cover->SetBounds(kPlace.left, kPlace.top, kPlace.width(), kPlace.height());
    cover->SetPicture(SolidRgba(kPlace.width(), kPlace.height(), {0x20, 0x80, 0xC0, 255}));
    // Paints everything once, so the control's pixels are on the surface before any test step.
    form.RedrawAll();
  }
  // The control the test hides: the panel around it when nested, otherwise the control itself.
  TDduiControl *hidden(bool inPanel) { return inPanel ? control->Parent() : control; }
  // True only if every pixel of kPlace on the form's surface equals argb; a single differing pixel
  // gives false.
  bool placeIs(std::uint32_t argb) {
    for (int y = kPlace.top; y < kPlace.bottom; ++y)
      for (int x = kPlace.left; x < kPlace.right; ++x)
        if (form.Surface().Pixel(x, y) != argb)
          return false;
    return true;
  }
};

} // namespace

TEST(HiddenRedraw, AHiddenControlNeitherPaintsOverItsParentNorPushes) {
  for (const Kind &kind : kKinds)
    for (bool inPanel : {false, true}) {
      SCOPED_TRACE(std::string(kind.name) + (inPanel ? " in a hidden panel" : " hidden"));
      HiddenCase c(kind, inPanel);
      // Focusing a focusable control starts the edit's caret, a source of redraws; hiding must
      // then clear the focus.
      if (c.control->CanFocus())
        c.form.SetFocusedControl(c.control); // an edit box's caret runs
      ASSERT_FALSE(c.placeIs(ShownForm::kFace)) << "the control was drawn";

      // Drops the pushes made while setting up, so the next check sees only what hiding pushed.
      c.takePushes();
      c.hidden(inPanel)->SetVisible(false);
      EXPECT_TRUE(c.placeIs(ShownForm::kFace)) << "hiding uncovers the form";
      EXPECT_EQ(c.takePushes(), std::vector<TRect>{kPlace});
      EXPECT_EQ(c.form.FocusedControl(), nullptr);

      // With the cover over the place, any paint by the hidden control would leave pixels other
      // than kCover.
      c.cover->SetVisible(true);
      ASSERT_TRUE(c.placeIs(kCover));
      c.takePushes();
      kind.poke(c.control);
      EXPECT_TRUE(c.placeIs(kCover)) << "stale pixels over what the form shows";
      EXPECT_EQ(c.takePushes(), std::vector<TRect>{});
    }
}

TEST(HiddenRedraw, ShownAgainALabelSitsOnWhatItsParentShowsNow) {
  ShownForm f;
  auto *panel = new TDDUIPanel(&f.form);
  panel->SetBounds(kPlace.left, kPlace.top, kPlace.width(), kPlace.height());
  auto *label = new TDDUILabel(panel);
  label->SetBounds(10, 10, 80, 20);
  label->SetCaption("x");
  f.form.RedrawAll();
  label->SetVisible(false);
  // Green 0xC0 on the panel reads back from the surface as 0xFF00C000.
  panel->SurfaceColor = RGBColor(0, 0xC0, 0);
  panel->Invalidate();
  f.takePushes();
  label->SetVisible(true);
  const TRect r = label->CachedRect();
  EXPECT_EQ(f.form.Surface().Pixel(r.right - 1, r.bottom - 1), 0xFF00C000u)
      << "the panel's colour of today, not the one it had when the label hid";
  // Showing again pushes exactly the label's own rectangle.
  EXPECT_EQ(f.takePushes(), std::vector<TRect>{r});
}

TEST(HiddenRedraw, ShownUnderTheLockAControlTakesTheWindowsLookOfToday) {
  ShownForm f;
  auto *image = new TDDUIImage(&f.form);
  image->SetBounds(kPlace.left, kPlace.top, kPlace.width(), kPlace.height());
  // Fully transparent, so whatever the image shows is the form's face behind it.
  image->SetPicture(SolidRgba(kPlace.width(), kPlace.height(), {0, 0, 0, 0})); // all see-through
  f.form.RedrawAll();
  image->SetVisible(false);
  f.form.SetColor(RGBColor(0, 0xC0, 0)); // the whole window drawn anew while it hides
  // The image becomes visible while the lock is held; the check follows the unlock and Invalidate,
  // and must see today's green face.
  f.form.SetGlobalLock(true);
  image->SetVisible(true);
  f.form.SetGlobalLock(false);
  image->Invalidate();
  const TRect r = image->CachedRect();
  EXPECT_EQ(f.form.Surface().Pixel(r.left + 5, r.top + 5), 0xFF00C000u)
      << "the face of today, not the one the window had when the image hid";
}
