#include "ListOnForm.h"

#include <gtest/gtest.h>

using namespace tarvo::ddui;
using namespace tarvo::ddui::test;
using tarvo::platform::modLeftButton;
using tarvo::platform::Window;

namespace {

// The four box looks: unchecked, checked, unchecked hovered, checked hovered; 12 x 12 each.
constexpr Rgba kBoxLooks[] = {
    {250, 0, 0, 255}, {0, 250, 0, 255}, {250, 250, 0, 255}, {0, 250, 250, 255}};

struct CheckList : ListOnForm {
  std::vector<TDDUILvItem *> checked;
  CheckList() : ListOnForm(6) {
    list->ImgCheck = MakePng(48, 12, [](int x, int) { return kBoxLooks[x / 12]; });
    list->ShowCheckBox = true;
    list->MarginCheckBox = 3;
    list->Prepare();
    list->OnItemCheck = [this](TDDUIListView *, TDDUILvItem *item) { checked.push_back(item); };
    form.RedrawAll();
  }
  TPoint box(int index) const {
    const TRect r = list->Items(index)->CheckRect;
    return At(*list, r.left + r.width() / 2, r.top + r.height() / 2);
  }
  // The look the window shows at the middle of a row's box.
  int look(int index) const {
    const TRect r = list->Items(index)->CheckRect;
    const std::uint32_t p = pixel({r.left + r.width() / 2, r.top + r.height() / 2});
    for (int i = 0; i < 4; ++i)
      if (p == ArgbOf(kBoxLooks[i]))
        return i;
    return -1;
  }
};

} // namespace

TEST(ListViewCheckBox, SitsLeftOfTheCaptionCentredOnItsRow) {
  CheckList f;
  const TDDUILvItem &item = *f.list->Items(2);
  EXPECT_EQ(item.CheckRect, TRect::fromSize(item.ItemRect.left + 3, item.ItemRect.top + 4, 12, 12));
  EXPECT_EQ(item.TextRect.left, item.CheckRect.right + f.list->MarginText);
  EXPECT_EQ(f.look(2), 0);
  // A strip of any other number of looks gives no boxes, and the caption its place back.
  f.list->CheckStateCount = 2;
  f.list->Prepare();
  f.form.RedrawAll();
  EXPECT_EQ(item.TextRect.left, item.ItemRect.left + f.list->MarginText);
  EXPECT_EQ(item.CheckRect, TRect(-1, -1, -1, -1));
}

// The box, one event at a time: it toggles only on a release over the box that was pressed,
// and pressing it neither selects nor clicks its row.
TEST(ListViewCheckBox, TogglesOnReleaseOverThePressedBox) {
  CheckList f;
  struct Step {
    const char *what;
    std::function<void()> act;
    int look1, look3;  // of rows 1 and 3
    int checkedEvents; // so far
  };
  const Step steps[] = {
      {"hover row 1's box", [&] { f.move(f.box(1)); }, 2, 0, 0},
      {"press it", [&] { f.press(f.box(1)); }, 2, 0, 0},
      {"drag to row 3's box", [&] { f.move(f.box(3), modLeftButton); }, 0, 2, 0},
      {"release there", [&] { f.release(f.box(3)); }, 0, 2, 0},
      {"click row 1's box", [&] { f.click(f.box(1)); }, 3, 0, 1},
      {"move onto row 1's caption", [&] { f.move(f.row(1)); }, 1, 0, 1},
      {"click row 1's box again", [&] { f.click(f.box(1)); }, 2, 0, 2},
  };
  for (const Step &s : steps) {
    s.act();
    EXPECT_EQ(f.look(1), s.look1) << s.what;
    EXPECT_EQ(f.look(3), s.look3) << s.what;
    EXPECT_EQ(int(f.checked.size()), s.checkedEvents) << s.what;
  }
  EXPECT_EQ(f.checked, (std::vector<TDDUILvItem *>{f.list->Items(1), f.list->Items(1)}));
  EXPECT_FALSE(f.list->Items(1)->Checked);
  EXPECT_FALSE(f.list->Items(3)->Checked);
  EXPECT_TRUE(f.selected().empty());
  EXPECT_TRUE(f.events.empty()) << f.events.front();
}

TEST(ListViewCheckBox, HoveringABoxPushesOnlyItsRow) {
  CheckList f;
  f.move(f.row(2));
  f.window().recordPushes(true);
  f.move(f.box(2));
  EXPECT_EQ(f.list->CheckHoveredItem(), f.list->Items(2));
  const TRect origin = f.list->CachedRect();
  const TRect row = f.list->Items(2)->ItemRect.translated(origin.left, origin.top);
  ASSERT_FALSE(f.window().pushes().empty());
  for (const Window::Push &p : f.window().pushes())
    EXPECT_EQ(p.rect, row);
}
