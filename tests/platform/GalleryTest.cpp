// The gallery window: its rows of sections, a window that fits a 1280x800 screen, and scrolling
// through every section by the scroll bar and the wheel.
#include "Preview/Gallery.h"
#include "Controls/DDUI/DDUIEdit.h"
#include "Preview/GalleryRows.h"
#include "platform/SyntheticInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

using namespace tarvo;
using ddui::TDduiControl;
using ddui::TRect;
using preview::FlowIntoRows;
using preview::GalleryFit;

namespace {

TEST(GalleryRows, FlowAndLastTopRow) {
  // Widths 40 with gaps of 10 in a width of 100: two cards a row.
  const preview::GalleryRows rows =
      FlowIntoRows({{40, 30}, {40, 50}, {40, 20}, {150, 40}, {40, 10}}, 100, 10);
  EXPECT_EQ(rows.RowOf, (std::vector<int>{0, 0, 1, 2, 3}));
  EXPECT_EQ(rows.Places[1], (ddui::TPoint{50, 0}));
  EXPECT_EQ(rows.Places[2], (ddui::TPoint{0, 60})) << "the row is as tall as its tallest card";
  EXPECT_EQ(rows.Places[3], (ddui::TPoint{0, 90})) << "a card wider than the rows has one alone";
  EXPECT_EQ(rows.Height(), 150);
  struct Case {
    int band, lastTop;
  };
  for (const Case c : {Case{150, 0}, Case{149, 1}, Case{60, 2}, Case{5, 3}}) {
    EXPECT_EQ(rows.LastTopRow(c.band), c.lastTop) << "band " << c.band;
  }
  EXPECT_TRUE(rows.Shows(2, 1, 30));
  EXPECT_FALSE(rows.Shows(3, 1, 69)) << "cut at the band's end";
  EXPECT_FALSE(rows.Shows(0, 1, 1000)) << "above the top row";
}

// The section cards of a shown gallery, in the order of its rows.
std::vector<TDduiControl *> OpenGallery(preview::Gallery &gallery, GalleryFit fit) {
  std::string error;
  gallery = preview::MakeGallery(TARVO_APP_DIR "/skins", fit, error);
  EXPECT_TRUE(gallery.Form) << error;
  if (!gallery.Form)
    return {};
  preview::ShowGallery(gallery);
  std::vector<TDduiControl *> cards;
  for (TDduiControl *child : gallery.Form->Children())
    if (child->Name.rfind("Section ", 0) == 0)
      cards.push_back(child);
  return cards;
}

// The first point where a card's face in one window differs from the same card's in another;
// empty when they are alike.
std::string FirstDifference(const TDduiControl &a, const TDduiControl &b) {
  if (a.Width() != b.Width() || a.Height() != b.Height())
    return "sizes differ";
  const TRect ra = a.CachedRect(), rb = b.CachedRect();
  const ddui::TDduiSurface &sa = a.TopLayer()->Surface(), &sb = b.TopLayer()->Surface();
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (sa.Pixel(ra.left + x, ra.top + y) != sb.Pixel(rb.left + x, rb.top + y))
        return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
  return {};
}

// Every state staged once the window shows (a rubber band, open menus and drop lists, a split
// and a column being dragged, a stack of dragged rows, an editor in place, the focused edit box
// with its selection) shows in the window the user scrolls as in the snapshot.
TEST(GalleryStates, EverySectionShowsInTheWindowAsInTheSnapshot) {
  preview::Gallery whole, screen;
  const std::vector<TDduiControl *> pictured = OpenGallery(whole, GalleryFit::Whole);
  const std::vector<TDduiControl *> live = OpenGallery(screen, GalleryFit::Screen);
  ASSERT_EQ(live.size(), pictured.size());
  ASSERT_GE(live.size(), 10u);
  for (std::size_t i = 0; i < live.size(); ++i) {
    screen.Scroll->BringIntoView(int(i));
    ASSERT_TRUE(live[i]->Visible()) << live[i]->Name;
    EXPECT_EQ(FirstDifference(*live[i], *pictured[i]), "") << live[i]->Name;
  }
}

class GalleryWindow : public ::testing::Test {
protected:
  void Open(GalleryFit fit) {
    cards = OpenGallery(gallery, fit);
    ASSERT_GE(cards.size(), 10u);
  }

  ddui::TDDUIScrollBar &Bar() { return gallery.Scroll->Bar(); }

  // The sections wholly in view; fails when a shown one reaches past the scroll bar's band,
  // over the window's header or footer.
  std::set<std::string> ShownSections() {
    std::set<std::string> shown;
    const TRect band = Bar().BoundsRect();
    for (TDduiControl *card : cards) {
      if (!card->Visible())
        continue;
      const TRect r = card->BoundsRect();
      EXPECT_GE(r.top, band.top) << card->Name;
      EXPECT_LE(r.bottom, band.bottom) << card->Name;
      EXPECT_LE(r.right, band.left) << card->Name;
      shown.insert(card->Name);
    }
    return shown;
  }

  void ClickDownArrow() {
    const TRect arrow = Bar().Geometry().BtnRB;
    const ddui::TPoint p =
        Bar().ToTopLayer({(arrow.left + arrow.right) / 2, (arrow.top + arrow.bottom) / 2});
    platform::sendMousePress(gallery.Form->Window(), p);
    platform::sendMouseRelease(gallery.Form->Window(), p);
  }

  preview::Gallery gallery;
  std::vector<TDduiControl *> cards;
};

TEST_F(GalleryWindow, FitsA1280x800ScreenWithItsFrame) {
  Open(GalleryFit::Screen);
  const TRect r = gallery.Form->BoundsRect();
  EXPECT_GE(r.left, 0);
  EXPECT_GE(r.top, 0);
  EXPECT_LE(r.right, 1280);
  EXPECT_LE(r.bottom, 800);
  EXPECT_GE(r.width(), 1000) << "still wide enough for rows of sections";
}

TEST_F(GalleryWindow, TheScrollBarArrowReachesEverySectionWhole) {
  Open(GalleryFit::Screen);
  ASSERT_TRUE(Bar().Visible());
  std::set<std::string> seen = ShownSections();
  EXPECT_LT(seen.size(), cards.size()) << "the window shows only some rows at once";
  for (int step = 0; step < 20 && Bar().Position() < Bar().LastPosition(); ++step) {
    const int before = gallery.Scroll->TopRow();
    ClickDownArrow();
    ASSERT_GT(gallery.Scroll->TopRow(), before);
    const std::set<std::string> shown = ShownSections();
    EXPECT_FALSE(shown.empty());
    seen.insert(shown.begin(), shown.end());
  }
  EXPECT_EQ(Bar().Position(), Bar().LastPosition());
  EXPECT_EQ(seen.size(), cards.size());
}

TEST_F(GalleryWindow, TheWheelOverASectionScrollsByARow) {
  Open(GalleryFit::Screen);
  TDduiControl *first = cards.front();
  const ddui::TPoint title = first->ToTopLayer({40, 8});
  platform::sendWheel(gallery.Form->Window(), title, -120);
  EXPECT_EQ(gallery.Scroll->TopRow(), 1);
  EXPECT_FALSE(first->Visible());
  platform::sendWheel(gallery.Form->Window(), title, 120);
  EXPECT_EQ(gallery.Scroll->TopRow(), 0);
  EXPECT_TRUE(first->Visible());
  EXPECT_EQ(ShownSections().count(first->Name), 1u);
}

TEST_F(GalleryWindow, TheWheelStopsAtEveryRowDownToTheLast) {
  Open(GalleryFit::Screen);
  ASSERT_GT(Bar().LastPosition(), 1);
  std::vector<int> tops, expected;
  for (int row = 1; row <= Bar().LastPosition(); ++row)
    expected.push_back(row);
  for (std::size_t step = 0; step < expected.size(); ++step) {
    const auto shown = std::find_if(cards.begin(), cards.end(),
                                    [](const TDduiControl *card) { return card->Visible(); });
    ASSERT_NE(shown, cards.end());
    platform::sendWheel(gallery.Form->Window(), (*shown)->ToTopLayer({40, 8}), -120);
    tops.push_back(gallery.Scroll->TopRow());
  }
  EXPECT_EQ(tops, expected);
}

TEST_F(GalleryWindow, TheFocusedEditHasTheKeyboardOnlyWhileInView) {
  Open(GalleryFit::Screen);
  TDduiControl *edits = nullptr;
  for (TDduiControl *card : cards)
    if (card->Name == "Section Edit boxes")
      edits = card;
  ASSERT_NE(edits, nullptr);
  // Scrolled by the bar's arrow, which takes the keyboard while pressed.
  int inView = 0;
  for (int step = 0; step < 20; ++step) {
    auto *focused = dynamic_cast<ddui::TDDUIEdit *>(gallery.Form->FocusedControl());
    if (edits->Visible()) {
      ++inView;
      ASSERT_NE(focused, nullptr) << "row " << Bar().Position();
      EXPECT_FALSE(focused->SelText().empty()) << "row " << Bar().Position();
    } else {
      EXPECT_EQ(focused, nullptr) << "row " << Bar().Position();
    }
    if (Bar().Position() == Bar().LastPosition())
      break;
    ClickDownArrow();
  }
  EXPECT_GT(inView, 0);
}

TEST_F(GalleryWindow, WholeShowsEverySectionWithoutAScrollBar) {
  Open(GalleryFit::Whole);
  EXPECT_FALSE(Bar().Visible());
  EXPECT_EQ(ShownSections().size(), cards.size());
}

} // namespace
