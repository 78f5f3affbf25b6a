/*
 * Tests in-place caption editing: a double-click on a row's text opens the list's editor over that
 * TextRect with the whole caption selected, and typed text replaces it. How the edit ends decides
 * what happens next: Enter, a focus move or a click elsewhere offer the new caption to
 * OnItemEdited, while Escape drops it without asking. Each test builds a fresh EditList, whose
 * helpers drive the shown window through the platform's synthetic input events.
 */
#include "Controls/DDUI/DDUIListEditor.h"
#include "ListOnForm.h"

#include <gtest/gtest.h>

using namespace tarvo::ddui;
using namespace tarvo::ddui::test;
using tarvo::platform::keyEscape;
using tarvo::platform::keyReturn;

namespace {

struct EditList : ListOnForm {
  explicit EditList(int rows = 5) : ListOnForm(rows) { list->CanEditItem = true; }
  TPoint text(int index) const {
    const TRect r = list->Items(index)->TextRect;
    return At(*list, r.left + 10, r.top + r.height() / 2);
  }
  // A click, then the double-click message and its release, so the list sees the same sequence of
  // events a real double-click produces.
  void doubleClick(TPoint p) {
    click(p);
    tarvo::platform::sendDoubleClick(window(), p);
    release(p);
  }
  // Each character goes as its own key event that carries only text, with both numeric arguments
  // zero, so the editor receives typed characters.
  void type(const std::string &text) {
    for (char c : text)
      tarvo::platform::sendKey(window(), 0, 0, std::string(1, c));
  }
};

} // namespace

TEST(ListViewEditing, ADoubleClickOnTheTextOpensTheCaptionAllSelected) {
  EditList f;
  f.doubleClick(f.text(2));
  TDDUILvItem *item = f.list->Items(2);
  ASSERT_EQ(f.list->EditingItem(), item);
  TDduiListEditor *editor = f.list->Editor();
  EXPECT_TRUE(editor->Visible());
  EXPECT_EQ(editor->BoundsRect(), item->TextRect);
  EXPECT_EQ(editor->Text(), "row 2");
  EXPECT_EQ(editor->SelStart(), 0);
  // 5 is the length of "row 2", so the whole caption is selected and the first typed character
  // replaces it.
  EXPECT_EQ(editor->SelLength(), 5);
  EXPECT_EQ(f.form.FocusedControl(), editor);
}

TEST(ListViewEditing, ADoubleClickBesideTheTextIsADoubleClick) {
  EditList f;
  std::vector<TDDUILvItem *> doubleClicked;
  f.list->OnItemDbClick = [&](TDDUIListView *, TDDUILvItem *item) {
    doubleClicked.push_back(item);
  };
  const TRect row = f.list->Items(1)->ItemRect;
  f.doubleClick(PlainForm::At(*f.list, row.left + 1, row.top + 5)); // left of the text
  EXPECT_EQ(f.list->EditingItem(), nullptr);
  EXPECT_EQ(doubleClicked, std::vector<TDDUILvItem *>{f.list->Items(1)});
  // With editing switched off, even a double-click on the text is only a double-click:
  // OnItemDbClick gets row 3 and no editor opens.
  f.list->CanEditItem = false;
  f.doubleClick(f.text(3));
  EXPECT_EQ(f.list->EditingItem(), nullptr);
  EXPECT_EQ(doubleClicked.back(), f.list->Items(3));
}

// Typing replaces the selected caption; how the edit ends decides what the item keeps.
TEST(ListViewEditing, EnterAndFocusLossKeepTheTextEscapeDropsIt) {
  struct Case {
    const char *how;
    bool refuse;
    std::string caption;
  };
  // In the last case the handler refuses, so even Enter leaves "row 1". Escape is the only ending
  // that never calls the handler.
  const Case cases[] = {
      {"enter", false, "clip"}, {"escape", false, "row 1"}, {"focus", false, "clip"},
      {"click", false, "clip"}, {"enter", true, "row 1"},
  };
  for (const Case &c : cases) {
    EditList f;
    std::vector<std::string> offered;
    f.list->OnItemEdited = [&](TDDUIListView *, TDDUILvItem *item, std::string &caption,
                               bool &accept) {
      offered.push_back(item->Caption() + " -> " + caption);
      accept = !c.refuse;
    };
    // Made on the form so that the "focus" case has another control to move the focus to.
    auto *other = new TDDUIEdit(&f.form); // anything else that takes the focus
    other->SetBounds(20, 300, 100, 24);
    f.doubleClick(f.text(1));
    f.type("clip");
    EXPECT_EQ(f.list->Editor()->Text(), "clip");
    const std::string how = c.how;
    if (how == "enter" || how == "escape")
      f.key(how == "enter" ? keyReturn : keyEscape);
    else if (how == "focus")
      f.form.SetFocusedControl(other);
    else
      f.click(f.row(3));
    EXPECT_EQ(f.list->EditingItem(), nullptr) << how;
    EXPECT_FALSE(f.list->Editor()->Visible()) << how;
    EXPECT_EQ(f.list->Items(1)->Caption(), c.caption) << how;
    // The handler is offered the old caption and the typed one exactly once, or never after
    // Escape.
    const std::vector<std::string> expected =
        how == "escape" ? std::vector<std::string>{} : std::vector<std::string>{"row 1 -> clip"};
    EXPECT_EQ(offered, expected) << how;
    // After Enter or Escape the focus goes back from the editor to the list.
    if (how == "enter" || how == "escape") {
      EXPECT_EQ(f.form.FocusedControl(), f.list) << how;
    }
  }
}

TEST(ListViewEditing, TheEditedRowIsNotDrawnOverItsEditor) {
  EditList f;
  f.doubleClick(f.text(1));
  // From here every push to the window is recorded. Changing the edited row's selection and
  // caption must push nothing and leave the picture unchanged while the editor covers the row.
  f.window().recordPushes(true);
  const std::vector<std::uint32_t> editing = f.shown();
  f.list->Items(1)->SetSelected(true);
  f.list->Items(1)->SetCaption("renamed elsewhere");
  EXPECT_TRUE(f.window().pushes().empty());
  EXPECT_EQ(f.shown(), editing);
  // Escape drops only the typed text; the caption set from outside during the edit stays.
  f.key(keyEscape);
  EXPECT_EQ(f.list->Items(1)->Caption(), "renamed elsewhere");
  const TRect row = f.list->Items(1)->ItemRect;
  // Inside the focus frame, which the focused list draws around the row.
  EXPECT_EQ(f.pixel({row.right - 5, row.top + 5}), ArgbOf(kSelected)) << "drawn once it closes";
}

// The box does not follow moving rows: a scroll keeps the text, a deletion of the row drops it.
TEST(ListViewEditing, ScrollingOrDeletingTheRowEndsTheEdit) {
  // Thirty rows need a vertical bar, so the wheel really scrolls.
  EditList f(30);
  f.doubleClick(f.text(1));
  f.type("kept");
  // One wheel step down ends the edit, and the typed text is kept.
  f.wheel(f.row(4), -120);
  EXPECT_EQ(f.list->EditingItem(), nullptr);
  EXPECT_EQ(f.list->Items(1)->Caption(), "kept");
  // One step back up, so the rows return to their first places before the second edit.
  f.wheel(f.row(4), 120);
  f.doubleClick(f.text(2));
  f.type("lost");
  // Deleting the edited row drops "lost"; row 3 moves up into index 2 with its own caption.
  f.list->DeleteItem(f.list->Items(2));
  EXPECT_EQ(f.list->EditingItem(), nullptr);
  EXPECT_FALSE(f.list->Editor()->Visible());
  EXPECT_EQ(f.list->Items(2)->Caption(), "row 3");
}
