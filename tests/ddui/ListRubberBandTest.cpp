#include "ListOnForm.h"

#include <gtest/gtest.h>

#include <set>

using namespace tarvo::ddui;
using namespace tarvo::ddui::test;
using tarvo::platform::modLeftButton;

namespace {

constexpr Rgba kBandRim{200, 0, 100, 255};

// A multi-select list with a band picture: an opaque rim around a clear middle.
struct BandList : ListOnForm {
  std::vector<std::string> changes;
  explicit BandList(TViewStyle style = TViewStyle::TvsList) : ListOnForm(10, style) {
    list->MultiSelect = true;
    list->ImgSelBox = MakePng(8, 8, [](int x, int y) {
      return x == 0 || y == 0 || x == 7 || y == 7 ? kBandRim : Rgba{0, 0, 0, 0};
    });
    list->OnItemSelectChange = [this](TDDUIListView *, TDDUILvItem *item) {
      changes.push_back((item->Selected() ? "+" : "-") + item->Caption().substr(4));
    };
    form.RedrawAll();
  }
  // Presses at from and drags through the points, the button held.
  void drag(TPoint from, std::initializer_list<TPoint> through) {
    move(from);
    press(from);
    for (TPoint p : through)
      move(p, modLeftButton);
  }
};

} // namespace

TEST(ListViewRubberBand, DraggedUpOrDownItSelectsTheSameRows) {
  for (const bool upward : {false, true}) {
    BandList f;
    const TPoint top = f.row(2, 100), bottom = f.row(5, 160);
    f.drag(upward ? bottom : top, {upward ? top : bottom});
    EXPECT_EQ(f.selected(), (std::vector<int>{2, 3, 4, 5})) << (upward ? "up" : "down");
    std::multiset<std::string> changes(f.changes.begin(), f.changes.end());
    EXPECT_EQ(changes, (std::multiset<std::string>{"+2", "+3", "+4", "+5"}));
    f.release(upward ? top : bottom);
    EXPECT_EQ(f.selected(), (std::vector<int>{2, 3, 4, 5})) << "the release keeps them";
    EXPECT_TRUE(f.events.empty()) << "a band is no click: " << f.events.front();
  }
}

TEST(ListViewRubberBand, ShrinkingItDeselectsRowsItLeaves) {
  BandList f;
  f.click(f.row(8)); // replaced by the band's rows
  f.changes.clear();
  f.drag(f.row(2), {f.row(6), f.row(3)});
  EXPECT_EQ(f.selected(), (std::vector<int>{2, 3}));
  EXPECT_EQ(f.changes,
            (std::vector<std::string>{"+2", "+3", "+4", "+5", "+6", "-8", "-4", "-5", "-6"}));
}

// Within 10 pixels of the press the band does not start: the release is a click.
TEST(ListViewRubberBand, StartsOnlyBeyondTenPixels) {
  struct Case {
    int dx, dy;
    bool band;
  };
  for (const Case c : {Case{10, 10, false}, Case{11, 0, true}, Case{0, -11, true}}) {
    BandList f;
    const TPoint from = f.row(4), to{from.x + c.dx, from.y + c.dy};
    f.drag(from, {to});
    EXPECT_EQ(!f.list->RubberBandRect().isEmpty(), c.band) << c.dx << "," << c.dy;
    f.release(to);
    EXPECT_EQ(f.events.empty(), c.band) << c.dx << "," << c.dy;
    EXPECT_TRUE(f.list->RubberBandRect().isEmpty());
  }
}

// Dragged out of the list and over the header, the band stays in the rows' area; it is drawn
// there with its picture and goes when the button is released.
TEST(ListViewRubberBand, IsClampedBelowTheHeaderAndDrawn) {
  BandList f(TViewStyle::TvsReport);
  const std::vector<std::uint32_t> before = f.shown();
  const TPoint from = f.row(3, 200);
  f.drag(from, {PlainForm::At(*f.list, 100, -30)});
  const TRect band = f.list->RubberBandRect();
  EXPECT_EQ(band.top, f.list->HeaderRect().bottom);
  EXPECT_EQ(band.left, 100);
  EXPECT_EQ(band.bottom, f.list->Items(3)->ItemRect.top + 11);
  EXPECT_EQ(f.selected(), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(f.pixel({band.left, band.top + 5}), ArgbOf(kBandRim));
  EXPECT_EQ(f.pixel({band.right - 1, band.bottom - 1}), ArgbOf(kBandRim));
  EXPECT_EQ(f.pixel({band.left + 20, band.top + 10}), ArgbOf(kSelected)) << "a clear middle";
  f.release(PlainForm::At(*f.list, 100, -30));
  EXPECT_TRUE(f.list->RubberBandRect().isEmpty());
  f.list->ClearSelection();
  f.move(PlainForm::At(*f.list, 100, -30));
  f.form.SetFocusedControl(nullptr); // and with it the focus frame the press brought
  EXPECT_EQ(f.shown(), before);
}
