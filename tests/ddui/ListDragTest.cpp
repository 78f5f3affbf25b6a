#include "Controls/DDUI/DDUIRowDrag.h"
#include "ListOnForm.h"

#include <gtest/gtest.h>

using namespace tarvo::ddui;
using namespace tarvo::ddui::test;
using tarvo::platform::modCtrl;
using tarvo::platform::modLeftButton;

namespace {

// Rows that carry their first index as data, with rows 1 and 3 selected.
struct DragList : ListOnForm {
  int begun = 0;
  int data[12];
  explicit DragList(int rows = 8) : ListOnForm(rows) {
    list->CanDrag = true;
    list->MultiSelect = true;
    list->DragColor = RGBColor(255, 255, 0);
    for (int i = 0; i < rows; ++i) {
      data[i] = i;
      list->Items(i)->Data = &data[i];
    }
    list->OnDragBeging = [this](TDDUIListView *) { ++begun; };
    for (int i : {1, 3})
      list->Items(i)->SetSelected(true);
  }
  TPoint text(int index) const {
    const TRect r = list->Items(index)->TextRect;
    return At(*list, r.left + 10, r.top + r.height() / 2);
  }
  void startDrag(int index, TPoint to) {
    move(text(index));
    press(text(index));
    move(to, modLeftButton);
  }
  // The data of the rows in their order, and which are selected.
  std::vector<int> order() const {
    std::vector<int> out;
    for (int i = 0; i < list->Count(); ++i)
      out.push_back(*static_cast<int *>(list->Items(i)->Data));
    return out;
  }
};

} // namespace

TEST(ListViewDrag, DroppingMovesTheSelectedRowsBeforeTheRowUnderThePointer) {
  struct Case {
    const char *where;
    std::function<TPoint(DragList &)> point;
    std::vector<int> order;
  };
  const Case cases[] = {
      {"on row 6", [](DragList &f) { return f.row(6); }, {0, 2, 4, 5, 1, 3, 6, 7}},
      {"on row 0", [](DragList &f) { return f.row(0, 40); }, {1, 3, 0, 2, 4, 5, 6, 7}},
      {"on selected row 3", [](DragList &f) { return f.row(3); }, {0, 2, 1, 3, 4, 5, 6, 7}},
      {"below the rows",
       [](DragList &f) {
         return PlainForm::At(*f.list, 100, f.list->Items(7)->ItemRect.bottom + 9);
       },
       {0, 2, 4, 5, 6, 7, 1, 3}},
  };
  for (const Case &c : cases) {
    DragList f;
    const TPoint to = c.point(f);
    f.startDrag(1, to);
    EXPECT_TRUE(f.list->Dragging()) << c.where;
    EXPECT_EQ(f.begun, 1) << c.where;
    f.release(to);
    EXPECT_FALSE(f.list->Dragging()) << c.where;
    EXPECT_EQ(f.order(), c.order) << c.where;
    std::vector<int> selected;
    for (int i : f.selected())
      selected.push_back(f.order()[std::size_t(i)]);
    EXPECT_EQ(selected, (std::vector<int>{1, 3})) << c.where << ": the selection moves along";
    EXPECT_TRUE(f.events.empty()) << c.where << ": a drag is no click";
    // The rows are drawn in their new places.
    const std::vector<std::uint32_t> dropped = f.shown();
    f.list->Invalidate();
    EXPECT_EQ(f.shown(), dropped) << c.where;
  }
}

TEST(ListViewDrag, EscapeOrAReleaseOutsideTheListCancels) {
  for (const bool escape : {true, false}) {
    DragList f;
    const std::vector<std::uint32_t> before = f.shown();
    f.startDrag(3, f.row(6));
    ASSERT_TRUE(f.list->Dragging());
    EXPECT_NE(f.shown(), before) << "the picture shows";
    if (escape) {
      f.key(tarvo::platform::keyEscape);
      f.release(f.row(6));
    } else {
      f.move(PlainForm::At(*f.list, 150, 260), modLeftButton);
      f.release(PlainForm::At(*f.list, 150, 260));
    }
    EXPECT_FALSE(f.list->Dragging());
    EXPECT_EQ(f.order(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    f.move(PlainForm::At(*f.list, 150, 260));
    f.form.SetFocusedControl(nullptr); // and with it the focus frame the press brought
    EXPECT_EQ(f.shown(), before) << (escape ? "escape" : "outside");
  }
}

// Only a selected row's text starts a drag: elsewhere the press keeps its usual meaning.
TEST(ListViewDrag, StartsOnlyFromASelectedRowsText) {
  DragList f;
  const TRect row1 = f.list->Items(1)->ItemRect;
  f.move(PlainForm::At(*f.list, row1.left + 1, row1.top + 5));
  f.press(PlainForm::At(*f.list, row1.left + 1, row1.top + 5));
  f.move(f.row(5), modLeftButton);
  EXPECT_FALSE(f.list->Dragging()) << "beside the text";
  f.release(f.row(5));
  f.startDrag(2, f.row(6)); // not selected
  EXPECT_FALSE(f.list->Dragging());
  EXPECT_EQ(f.begun, 0);
}

// The picture is laid over the rows at half opacity, the grabbed row where it was grabbed.
TEST(ListViewDrag, ThePictureIsTranslucentAndFollowsThePointer) {
  DragList f;
  const TPoint grabbed = f.text(1);
  f.startDrag(1, f.row(5, grabbed.x - f.list->CachedRect().left));
  const TRect row5 = f.list->Items(5)->ItemRect;
  // Half the drag colour (yellow) over the row's white, under the grabbed row's new place.
  EXPECT_EQ(f.pixel({row5.right - 10, row5.top + 5}), Argb(255, 255, 255, 127));
  f.release(f.row(5));
}

TEST(ListViewDrag, MoreThanTenRowsShowTheirCountInRed) {
  DragList f(12);
  f.list->ClearSelection();
  for (int i = 0; i < 12; ++i)
    f.list->Items(i)->SetSelected(true);
  f.startDrag(0, f.row(2, 14)); // the picture's right end, with the count, in the list
  int reddish = 0;
  for (std::uint32_t p : f.shown()) {
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    reddish += r > g + 50 && r > b + 30; // red at half opacity over the blue rows
  }
  EXPECT_GT(reddish, 5) << "the count \"12\"";
  f.key(tarvo::platform::keyEscape);
}

TEST(ListViewDrag, MoveSelectedBeforeKeepsOrder) {
  struct Case {
    const char *selected; // marks per item
    int target;           // -1: none
    const char *expected;
  };
  const Case cases[] = {
      {"-x-x-", 4, "acbde"}, {"-x-x-", 0, "bdace"}, {"-x-x-", -1, "acebd"},
      {"-x-x-", 1, "abdce"}, {"xx---", 1, "abcde"}, {"----x", 0, "eabcd"},
  };
  for (const Case &c : cases) {
    std::vector<std::unique_ptr<TDDUILvItem>> items;
    for (int i = 0; i < 5; ++i) {
      items.emplace_back(new TDDUILvItem);
      items.back()->SetCaption(std::string(1, char('a' + i)));
      items.back()->SetSelected(c.selected[i] == 'x');
    }
    const TDDUILvItem *target = c.target < 0 ? nullptr : items[std::size_t(c.target)].get();
    MoveSelectedBefore(items, target);
    std::string order;
    for (const auto &item : items)
      order += item->Caption();
    EXPECT_EQ(order, c.expected) << c.selected << " before " << c.target;
  }
}
