// Popup menus on real offscreen windows: levels in popup windows of their own, driven by the
// pointer on those windows and by keys sent to the owner window.
#include "Controls/DDUI/DDUIMenuForm.h"
#include "Controls/DDUI/DDUIPopupMenu.h"
#include "PlainForm.h"
#include "PngFixtures.h"

#include "platform/Application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tarvo::ddui;
using namespace tarvo::ddui::test;
using namespace tarvo::platform;

namespace {

// Menu colours the tests later read back from the level surfaces.
constexpr Rgba kBack{255, 255, 255, 255}, kOver{0, 0, 255, 255}, kDown{0, 0, 120, 255};
constexpr Rgba kCheckOn{0, 200, 0, 255}, kCheckOff{150, 150, 150, 255};
constexpr Rgba kRadioOn{200, 0, 0, 255};

// Rgba holds R, G, B, A, while Argb takes alpha first, so the bytes are reordered.
std::uint32_t ArgbOf(Rgba c) {
  return Argb(c[3], c[0], c[1], c[2]);
}

// Two frames side by side, 16 x 16 each.
TPngImage TwoFrames(Rgba enabled, Rgba disabled) {
  return MakePng(32, 16, [=](int x, int) { return x < 16 ? enabled : disabled; });
}

struct MenuOnForm : PlainForm {
  TDDUIPopupMenu menu;
  std::vector<std::string> log;
  TDDUIMenuItem *open, *disabled, *language, *english, *deutsch, *francais, *more, *deeper, *wrap;

  MenuOnForm() : PlainForm(400, 300) {
    menu.AssociateForm = &form;
    menu.ImgBack = SolidRgba(24, 33, kBack);
    // ImgItem is 45 wide, in three 15-wide frames: transparent, over and down. Through the
    // transparent first frame a normal item shows the background.
    menu.ImgItem = MakePng(45, 21, [](int x, int) {
      return x < 15 ? Rgba{0, 0, 0, 0} : x < 30 ? kOver : kDown;
    });
    menu.ImgLine = SolidRgba(117, 1, {128, 128, 128, 255});
    menu.ImgSubArrow = SolidRgba(48, 16, {90, 90, 90, 255});
    menu.ImgCheck = TwoFrames(kCheckOn, kCheckOff);
    menu.ImgRadio = TwoFrames(kRadioOn, kCheckOff);
    // The close entry goes into the same log as the clicks, so tests can check their order. Normal
    // closes log "close", and others log "replaced".
    menu.OnMenuClose = [this](TTarvoPopupMenu *, bool normal) {
      log.push_back(normal ? "close" : "replaced");
    };
    open = menu.AddItem("Open", clicked("Open"));
    // keyA + ('O' - 'A') is the O key, which assumes the letter keys are numbered in order from
    // keyA.
    open->SetShortCut({keyA + ('O' - 'A'), modCtrl});
    menu.AddItem("-");
    disabled = menu.AddItem("Disabled", clicked("Disabled"));
    disabled->Enabled = false;
    language = menu.AddItem("Language");
    english = radio("English");
    deutsch = radio("Deutsch");
    // The three language items form one radio group, GroupIndex 1, under Language.
    francais = radio("Français");
    english->SetChecked(true);
    more = menu.AddItem("More");
    deeper = more->AddChild("Deeper");
    deeper->AddChild("Deepest", clicked("Deepest"));
    wrap = menu.AddItem("Wrap", clicked("Wrap"));
    // AutoCheck on a plain item toggles its check on every click.
    wrap->AutoCheck = true;
  }
  TDDUIMenuItem::TClickEvent clicked(const std::string &name) {
    return [this, name](TDDUIMenuItem *) { log.push_back("click " + name); };
  }
  TDDUIMenuItem *radio(const std::string &caption) {
    TDDUIMenuItem *item = language->AddChild(caption, clicked(caption));
    item->RadioItem = item->AutoCheck = true;
    item->GroupIndex = 1;
    return item;
  }
  Window &level(int i) { return menu.LevelForm(i)->Window(); }
  // ItemRect is in the level window's coordinates, so its centre is where pointer events go on
  // that level.
  static Point centre(const TDDUIMenuItem *item) {
    const TRect r = item->ItemRect;
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  void hover(int lv, const TDDUIMenuItem *item) { sendMouseMove(level(lv), centre(item)); }
  void clickItem(int lv, const TDDUIMenuItem *item) {
    hover(lv, item);
    sendMousePress(level(lv), centre(item));
    sendMouseRelease(level(lv), centre(item));
  }
  void rightClick(int lv, const TDDUIMenuItem *item) {
    hover(lv, item);
    sendMousePress(level(lv), centre(item), MouseButton::Right);
    sendMouseRelease(level(lv), centre(item), MouseButton::Right);
  }
  void popup() { menu.Popup(100, 100); }
  // Depth is checked first, so level(i) is only asked for levels that exist.
  bool levelShown(int i) { return menu.Depth() > i && level(i).isVisible(); }
};

} // namespace

TEST(PopupMenu, LevelSizeAndItemRowsFollowTheItems) {
  MenuOnForm f;
  f.popup();
  ASSERT_TRUE(f.menu.Showing());
  const TMenuLevel &top = f.menu.Level(0);
  ASSERT_EQ(top.Items.size(), 6u);
  // Five rows of 23 and a separator of 1, each with a gap of 2, inside the shadow band.
  EXPECT_EQ(top.Size.height, 5 * (23 + 2) + (1 + 2) + 2 * 4 + 4);
  EXPECT_GE(top.Size.width, f.menu.MinWidth);
  // The level window sits at the popup point (100, 100) with exactly the level's size.
  EXPECT_EQ(f.level(0).geometry(), (Rect{100, 100, 100 + top.Size.width, 100 + top.Size.height}));
  // Rows are inset 6 from the top and from both sides.
  EXPECT_EQ(f.open->ItemRect, (TRect{6, 6, top.Size.width - 6, 6 + 23}));
  const TDDUIMenuItem *separator = top.Items[1];
  // The first row covers 6 to 28, and with its gap of 2 the separator starts at 31 = 6 + 25.
  EXPECT_EQ(separator->ItemRect.top, 6 + 25);
  EXPECT_EQ(separator->ItemRect.height(), 1);
  // The separator is 1 high plus a gap of 2, so the next item starts at 34.
  EXPECT_EQ(f.disabled->ItemRect.top, 6 + 25 + 3);
  EXPECT_FALSE(f.level(0).hasFocus()) << "the owner keeps the keys";
}

TEST(PopupMenu, PlacedInsideTheWorkArea) {
  const Rect work = workArea();
  struct Case {
    Point at;
    bool leftOfPoint, movedUp;
  };
  // One point lies near each corner of the work area. Near the right edge the level opens to the
  // left of the point, and near the bottom it is moved up until its bottom meets the work area's.
  const Case cases[] = {{{work.left + 10, work.top + 10}, false, false},
                        {{work.right - 5, work.top + 10}, true, false},
                        {{work.left + 10, work.bottom - 5}, false, true},
                        {{work.right - 5, work.bottom - 5}, true, true}};
  for (const Case &c : cases) {
    MenuOnForm f;
    f.menu.Popup(c.at.x, c.at.y);
    const Rect g = f.level(0).geometry();
    // Exactly one of the level's left and right edges equals the point's x, whichever side it
    // opened on.
    EXPECT_EQ(g.right == c.at.x, c.leftOfPoint) << c.at.x << "," << c.at.y;
    EXPECT_EQ(g.left == c.at.x, !c.leftOfPoint) << c.at.x << "," << c.at.y;
    EXPECT_EQ(g.bottom == work.bottom, c.movedUp) << c.at.x << "," << c.at.y;
    EXPECT_EQ(g.top == c.at.y, !c.movedUp) << c.at.x << "," << c.at.y;
  }
}

TEST(PopupMenu, HoverOpensTheSubmenuBesideItsItemAndAnotherItemClosesIt) {
  MenuOnForm f;
  f.popup();
  // Pushes are recorded on both windows, to see which ones the hover repaints.
  f.form.Window().recordPushes(true);
  f.level(0).recordPushes(true);
  f.hover(0, f.language);
  ASSERT_TRUE(f.levelShown(1));
  EXPECT_EQ(f.menu.Level(0).Open, f.language);
  const Rect parent = f.level(0).geometry(), sub = f.level(1).geometry();
  // The submenu starts AlphaWidth left of the parent's right edge, and its top is the hovered
  // item's top in screen coordinates.
  EXPECT_EQ(sub.left, parent.right - f.menu.AlphaWidth) << "the shadow bands overlap";
  EXPECT_EQ(sub.top, parent.top + f.language->ItemRect.top);
  EXPECT_EQ(f.menu.Level(1).Items.size(), 3u);
  EXPECT_TRUE(f.form.Window().pushes().empty()) << "the owner window is not repainted";
  for (const Window::Push &push : f.level(0).pushes())
    EXPECT_EQ(push.rect, (Rect{0, 0, parent.width(), parent.height()}));
  // Hovering another submenu parent swaps the open submenu instead of adding a level.
  f.hover(0, f.more);
  EXPECT_EQ(f.menu.Level(0).Open, f.more);
  EXPECT_EQ(f.menu.Level(1).Owner, f.more);
  f.hover(1, f.deeper);
  ASSERT_TRUE(f.levelShown(2)) << "three levels";
  EXPECT_EQ(f.menu.Level(2).Items[0]->Caption(), "Deepest");
  // Hovering a plain item on the top level closes both deeper levels.
  f.hover(0, f.open);
  EXPECT_FALSE(f.levelShown(1));
  EXPECT_FALSE(f.levelShown(2));
}

TEST(PopupMenu, ClickingARadioItemChecksItAloneInItsGroupClosesAndFires) {
  MenuOnForm f;
  f.popup();
  f.hover(0, f.language);
  f.clickItem(1, f.deutsch);
  EXPECT_FALSE(f.menu.Showing());
  EXPECT_FALSE(f.level(0).isVisible());
  EXPECT_TRUE(f.deutsch->Checked());
  EXPECT_FALSE(f.english->Checked());
  EXPECT_FALSE(f.francais->Checked());
  // The close is logged before the click handler runs.
  EXPECT_EQ(f.log, (std::vector<std::string>{"close", "click Deutsch"}));
  f.popup();
  f.hover(0, f.language);
  // Clicking the radio item that is already checked does not uncheck it.
  f.clickItem(1, f.deutsch);
  EXPECT_TRUE(f.deutsch->Checked()) << "a checked radio item stays the one checked";
  EXPECT_FALSE(f.english->Checked());
  f.popup();
  // Every click closes the menu, so it is popped up again before each one.
  f.clickItem(0, f.wrap);
  EXPECT_TRUE(f.wrap->Checked()) << "auto-check toggles";
  f.popup();
  f.clickItem(0, f.wrap);
  EXPECT_FALSE(f.wrap->Checked());
}

TEST(PopupMenu, SeparatorsDisabledItemsAndSubmenuParentsAreNotClicked) {
  MenuOnForm f;
  f.popup();
  // Items[1] is the separator.
  const Point separator = MenuOnForm::centre(f.menu.Level(0).Items[1]);
  sendMousePress(f.level(0), separator);
  sendMouseRelease(f.level(0), separator);
  f.clickItem(0, f.disabled);
  // None of these three presses clicks anything: the menu stays and the log stays empty.
  f.clickItem(0, f.language);
  EXPECT_TRUE(f.menu.Showing());
  EXPECT_TRUE(f.log.empty());
  // A release away from the pressed item clicks nothing either.
  sendMousePress(f.level(0), MenuOnForm::centre(f.open));
  // The press is on Open and the release on Wrap.
  sendMouseRelease(f.level(0), MenuOnForm::centre(f.wrap));
  EXPECT_TRUE(f.menu.Showing());
  EXPECT_TRUE(f.log.empty());
}

TEST(PopupMenu, KeysMoveThroughLevelsAndChoose) {
  MenuOnForm f;
  f.popup();
  struct Step {
    int key;
    int depth;
    const TDDUIMenuItem *hot; // in the deepest level the keys are in
  };
  // Down first lands on Open, then skips the separator and Disabled to reach Language. Right opens
  // the submenu on English, and Up from English wraps to Français. Left closes the submenu. End
  // and Home reach the last and first items, and Next and Prior do too in this short menu. Return
  // on More opens its submenu at Deeper, Right opens a third level, and Escape closes only that
  // level.
  const Step steps[] = {
      {keyDown, 1, f.open},     {keyDown, 1, f.language}, // separator and disabled skipped
      {keyRight, 2, f.english}, {keyDown, 2, f.deutsch},  {keyUp, 2, f.english},
      {keyUp, 2, f.francais}, // wraps
      {keyLeft, 1, f.language}, {keyEnd, 1, f.wrap},      {keyDown, 1, f.open},
      {keyUp, 1, f.wrap},       {keyHome, 1, f.open},     {keyNext, 1, f.wrap},
      {keyPrior, 1, f.open},    {keyUp, 1, f.wrap},       {keyUp, 1, f.more},
      {keyReturn, 2, f.deeper}, {keyRight, 3, nullptr},   {keyEscape, 2, f.deeper},
  };
  for (const Step &s : steps) {
    f.key(s.key);
    ASSERT_EQ(f.menu.Depth(), s.depth) << "key " << s.key;
    if (s.hot) {
      EXPECT_EQ(f.menu.Level(s.depth - 1).Hot, s.hot) << "key " << s.key;
    }
  }
  // The first Escape closes the second level and the second closes the menu. Only "close" is
  // logged, with no click.
  f.key(keyEscape);
  f.key(keyEscape);
  EXPECT_FALSE(f.menu.Showing()) << "Escape on the top level closes the menu";
  EXPECT_EQ(f.log, (std::vector<std::string>{"close"}));
  f.popup();
  // Down twice reaches Language, Right opens it on English, Down twice reaches Français, and
  // Return chooses it.
  f.key(keyDown);
  f.key(keyDown);
  f.key(keyRight);
  f.key(keyDown);
  f.key(keyDown);
  f.key(keyReturn);
  EXPECT_FALSE(f.menu.Showing());
  EXPECT_TRUE(f.francais->Checked());
  EXPECT_EQ(f.log.back(), "click Français");
}

TEST(PopupMenu, ClosesOnAPressInTheOwnerOnFocusLossAndOnANewPopup) {
  MenuOnForm f;
  f.popup();
  // A press at (10, 10) in the owner window lies outside the menu and closes it.
  sendMousePress(f.window(), {10, 10});
  sendMouseRelease(f.window(), {10, 10});
  EXPECT_FALSE(f.menu.Showing());
  f.popup();
  f.hover(0, f.language);
  // The owner losing focus closes the menu along with its open submenu.
  sendFocusOut(f.window());
  EXPECT_FALSE(f.menu.Showing());
  EXPECT_FALSE(f.level(1).isVisible());
  f.log.clear();
  f.popup();
  // A popup while showing closes the old showing as not normal, so "replaced" is logged, and shows
  // the menu again at the new point.
  f.menu.Popup(150, 120);
  EXPECT_TRUE(f.menu.Showing());
  EXPECT_EQ(f.level(0).geometry().left, 150);
  EXPECT_EQ(f.level(0).geometry().top, 120);
  EXPECT_EQ(f.log, (std::vector<std::string>{"replaced"}));
  f.key(keyEscape);
  EXPECT_FALSE(f.menu.Showing()) << "keys reach the reopened menu";

  int popups = 0;
  f.menu.OnPopup = [&popups](TTarvoPopupMenu *) { ++popups; };
  // The veto keeps the menu from showing, and OnPopup does not fire.
  f.menu.OnBeforPopup = [](TTarvoPopupMenu *, bool &canShow) { canShow = false; };
  f.popup();
  EXPECT_FALSE(f.menu.Showing());
  EXPECT_EQ(popups, 0);
}

TEST(PopupMenu, ShortCutsFireTopLevelItemsOnlyWhileTheirWindowHasTheKeys) {
  MenuOnForm f;
  // The menu is linked to the form through BtnPopuMenu for this test and unlinked at its end.
  f.form.BtnPopuMenu = &f.menu;
  // This shortcut is on a third-level item and must not fire.
  f.deeper->AddChild("Child")->SetShortCut({keyF1 + 4, 0});
  PlainForm other;
  // The same Ctrl+O sent to another window is ignored.
  other.key(keyA + ('O' - 'A'), modCtrl);
  EXPECT_TRUE(f.log.empty()) << "another window's keys";
  // The modifiers must match exactly: Ctrl+Shift+O and a bare O fire nothing.
  f.key(keyA + ('O' - 'A'), modCtrl | modShift);
  f.key(keyA + ('O' - 'A'));
  f.key(keyF1 + 4);
  EXPECT_TRUE(f.log.empty()) << "other modifiers, no modifier, a child's shortcut";
  f.key(keyA + ('O' - 'A'), modCtrl);
  EXPECT_EQ(f.log, (std::vector<std::string>{"click Open"}));
  f.open->Enabled = false;
  // A disabled item's shortcut is not handled, so false is returned.
  EXPECT_FALSE(f.menu.HandleShortCut(modCtrl, keyA + ('O' - 'A')));
  EXPECT_EQ(ShortCutText(f.open->ShortCut()), "Ctrl+O");
  f.form.BtnPopuMenu = nullptr;
}

TEST(PopupMenu, TheFormsMenuButtonOpensItsMenuUnderTheButton) {
  TDDUIForm form;
  form.SetBounds(50, 50, 400, 300);
  // TbiMenu turns on the form's menu button, found below by the name BtnMenu.
  form.SetFormBtns(TbiMenu);
  form.ImgBtnMenu = SolidRgba(90, 20, {200, 200, 200, 255});
  form.Show();
  TDDUIPopupMenu menu;
  menu.ImgBack = SolidRgba(24, 33, kBack);
  menu.AddItem("Exit");
  form.BtnPopuMenu = &menu;
  TDFButton *button = form.Button("BtnMenu");
  ASSERT_NE(button, nullptr);
  // The point 3, 3 inside the button, in window coordinates.
  const TPoint inside = PlainForm::At(*button, 3, 3);
  sendMouseMove(form.Window(), inside);
  sendMousePress(form.Window(), inside);
  sendMouseRelease(form.Window(), inside);
  ASSERT_TRUE(menu.Showing());
  // The menu must open at the button's bottom-left corner, mapped to screen coordinates.
  const Point under = form.Window().mapToGlobal(PlainForm::At(*button, 0, button->Height()));
  EXPECT_EQ(menu.LevelForm(0)->Window().geometry().left, under.x);
  EXPECT_EQ(menu.LevelForm(0)->Window().geometry().top, under.y);
}

TEST(PopupMenu, ItemsDrawTheirStateFramesAndMarks) {
  MenuOnForm f;
  f.popup();
  f.hover(0, f.language);
  // Wrap is checked after the menu is shown, so its mark is drawn at once.
  f.wrap->SetChecked(true);
  const TDduiSurface &top = f.menu.LevelForm(0)->Surface();
  const auto pixel = [](const TDduiSurface &s, const TDDUIMenuItem *item, int dx) {
    return s.Pixel(item->ItemRect.left + dx, item->ItemRect.top + item->ItemRect.height() / 2);
  };
  // Check and radio marks sit in the left column, and its middle is sampled.
  const int mark = f.menu.LeftColumn() / 2;
  // Language is hot, with its submenu open, so it shows the over frame. Open is neither hot nor
  // pressed, so its transparent frame shows the background.
  EXPECT_EQ(pixel(top, f.language, f.language->ItemRect.width() / 2), ArgbOf(kOver));
  EXPECT_EQ(pixel(top, f.open, f.open->ItemRect.width() / 2), ArgbOf(kBack));
  EXPECT_EQ(pixel(top, f.wrap, mark), ArgbOf(kCheckOn));
  const TDduiSurface &sub = f.menu.LevelForm(1)->Surface();
  EXPECT_EQ(pixel(sub, f.english, mark), ArgbOf(kRadioOn));
  EXPECT_EQ(pixel(sub, f.deutsch, mark), ArgbOf(kBack));
  // English is disabled and still checked, so its mark uses ImgRadio's second frame, kCheckOff.
  // Setting the caption makes it redraw.
  f.english->Enabled = false;
  f.english->SetCaption("English (UK)");
  EXPECT_EQ(pixel(sub, f.english, mark), ArgbOf(kCheckOff)) << "the disabled frame";
  // A press without a release shows the down frame.
  sendMousePress(f.level(1), MenuOnForm::centre(f.deutsch));
  EXPECT_EQ(pixel(sub, f.deutsch, f.deutsch->ItemRect.width() / 2), ArgbOf(kDown));
}

TEST(PopupMenu, RightClickFiresTheLevelsEventAndKeepsTheMenu) {
  MenuOnForm f;
  std::vector<std::string> right;
  f.menu.OnMenuItemRightClick = [&right](TDDUIPopupMenu *, TDDUIMenuItem *item) {
    right.push_back("top " + item->Caption());
  };
  f.menu.OnSubMenuItemRightClick = [&right](TDDUIPopupMenu *, TDDUIMenuItem *item) {
    right.push_back("sub " + item->Caption());
  };
  // For Wrap, a release that the handler marks handled does not click.
  f.menu.OnItemMouseUP = [](TDDUIPopupMenu *, TDDUIMenuItem *item, int, int, bool &handled) {
    handled = item->Caption() == "Wrap";
  };
  f.popup();
  f.hover(0, f.language);
  // A right click on a submenu item fires the submenu event, and one on a top item fires the top
  // event. Neither closes the menu or checks the item.
  sendMousePress(f.level(1), MenuOnForm::centre(f.deutsch), MouseButton::Right);
  sendMouseRelease(f.level(1), MenuOnForm::centre(f.deutsch), MouseButton::Right);
  sendMousePress(f.level(0), MenuOnForm::centre(f.open), MouseButton::Right);
  sendMouseRelease(f.level(0), MenuOnForm::centre(f.open), MouseButton::Right);
  EXPECT_EQ(right, (std::vector<std::string>{"sub Deutsch", "top Open"}));
  EXPECT_TRUE(f.menu.Showing());
  EXPECT_FALSE(f.deutsch->Checked());
  f.clickItem(0, f.wrap);
  EXPECT_TRUE(f.menu.Showing()) << "a handled release clicks nothing";
  EXPECT_FALSE(f.wrap->Checked());
}

TEST(PopupMenu, ATallMenuScrollsBetweenItsButtonsWithinItsRange) {
  MenuOnForm f;
  // The picture holds the up and down buttons, 10 high.
  f.menu.ImgBtnUpDown = SolidRgba(96, 10, {60, 60, 60, 255});
  f.menu.ClearItems();
  std::vector<TDDUIMenuItem *> items;
  // This is about 20 more items than the work area holds at 25 per row, so the level must scroll.
  const int count = workArea().height() / 25 + 20;
  for (int i = 0; i < count; ++i)
    items.push_back(f.menu.AddItem("Item " + std::to_string(i)));
  f.menu.Popup(10, 10);
  const TMenuLevel &level = f.menu.Level(0);
  ASSERT_TRUE(level.Scrolls);
  // The height is the work area's height less 20, plus the two 10-high buttons.
  EXPECT_EQ(level.Size.height, workArea().height() - 20 + 2 * 10);
  EXPECT_LT(level.ShownCount, count);
  // The first item starts below the up button.
  EXPECT_TRUE(items[0]->ItemRect.top >= level.UpButton.bottom);
  const int shown = level.ShownCount;
  const Point middle{level.Size.width / 2, level.Size.height / 2};
  // A wheel delta of -120 scrolls down one item. +120 twice returns to offset 0 and no further.
  sendWheel(f.level(0), middle, -120);
  EXPECT_EQ(level.Offset, 1);
  sendWheel(f.level(0), middle, 120);
  sendWheel(f.level(0), middle, 120);
  EXPECT_EQ(level.Offset, 0) << "never above the first item";
  const Point down{middle.x, level.DownButton.top + 2};
  // A click on the down button scrolls one item.
  sendMouseMove(f.level(0), down);
  sendMousePress(f.level(0), down);
  sendMouseRelease(f.level(0), down);
  EXPECT_EQ(level.Offset, 1) << "one item at once";
  // End makes the last item hot and scrolls it into view, so the offset plus the shown count
  // equals the item count.
  f.key(keyEnd);
  EXPECT_EQ(level.Hot, items.back());
  EXPECT_EQ(level.Offset + level.ShownCount, count) << "the last item scrolled into view";
  EXPECT_FALSE(items.back()->ItemRect.isEmpty());
  EXPECT_LE(items.back()->ItemRect.bottom, level.DownButton.top);
  sendWheel(f.level(0), middle, -120);
  EXPECT_EQ(level.Offset + level.ShownCount, count) << "never past the last item";
  EXPECT_EQ(level.ShownCount, shown);
  f.key(keyHome);
  EXPECT_EQ(level.Offset, 0);
  EXPECT_EQ(level.Hot, items.front());
  // From item 0, Next moves the hot item a page of ShownCount ahead, to items[shown], and scrolls
  // so it is the last visible item: offset 1.
  f.key(keyNext);
  EXPECT_EQ(level.Hot, items[std::size_t(shown)]) << "a page is what the level shows";
  EXPECT_EQ(level.Offset + level.ShownCount, shown + 1);
  f.key(keyNext);
  const int further = level.IndexOf(level.Hot);
  // The second Next stops at the last item if less than a page remains.
  EXPECT_EQ(further, std::min(2 * shown, count - 1));
  f.key(keyPrior);
  // Prior moves back exactly one page.
  EXPECT_EQ(level.IndexOf(level.Hot), further - shown);
  // Three more Prior presses stop at the first item.
  for (int i = 0; i < 3; ++i)
    f.key(keyPrior);
  EXPECT_EQ(level.Hot, items.front()) << "never past the first item";
  EXPECT_EQ(level.Offset, 0);
  for (int i = 0; i < 3; ++i)
    f.key(keyNext);
  EXPECT_EQ(level.Hot, items.back()) << "never past the last item";
}

TEST(PopupMenu, OutlivesTheFormItShowedOver) {
  TDDUIPopupMenu menu;
  menu.ImgBack = SolidRgba(24, 33, kBack);
  menu.AddItem("Open");
  {
    TDDUIForm form;
    form.SetBounds(50, 50, 300, 200);
    form.Show();
    menu.AssociateForm = &form;
    menu.Popup(60, 60);
    ASSERT_TRUE(menu.Showing());
  }
  // Destroying the form closed the menu first.
  EXPECT_FALSE(menu.Showing()) << "the form closed it on its way out";
  // The level window, a popup of the form's window, was not taken down with it.
  EXPECT_FALSE(menu.LevelForm(0)->Window().isVisible());
  // The level window still works after its owner form is gone: the new geometry takes effect.
  menu.LevelForm(0)->Window().setGeometry({0, 0, 10, 10});
  EXPECT_EQ(menu.LevelForm(0)->Window().geometry().width(), 10);
}

namespace {

// Gives the window the focus as the desktop would, and waits until it has it.
bool Activate(Window &window) {
  // Activation is asynchronous, so events are processed until the window is active or the 5-second
  // deadline passes.
  window.activate();
  bool late = false;
  Timer deadline([&late] { late = true; });
  deadline.start(5000, true);
  Application::processEventsUntil([&] { return window.isActive() || late; });
  return window.isActive();
}

} // namespace

TEST(PopupMenu, AfterARightClickEventAnotherWindowOfTheProgramTakingTheFocusKeepsTheMenu) {
  MenuOnForm f;
  PlainForm box(200, 100); // a window a right-click handler opens, such as a message box
  // The handler activates another window of the program, as a dialog would.
  f.menu.OnMenuItemRightClick = [&box](TDDUIPopupMenu *, TDDUIMenuItem *) {
    EXPECT_TRUE(Activate(box.window()));
  };

  // Without a right-click event the focus moving away closes the menu.
  ASSERT_TRUE(Activate(f.window()));
  f.popup();
  // With no right click before it, the other window taking focus closes the menu.
  ASSERT_TRUE(Activate(box.window()));
  EXPECT_FALSE(f.menu.Showing());

  // The handler's window takes the focus: the menu stays, and still closes on a press.
  ASSERT_TRUE(Activate(f.window()));
  f.popup();
  // After the right click, the handler's window has the focus and the menu stays. Focusing the
  // owner again keeps it, and a press in the owner still closes it.
  f.rightClick(0, f.open);
  EXPECT_TRUE(box.window().isActive());
  EXPECT_TRUE(f.menu.Showing());
  ASSERT_TRUE(Activate(f.window()));
  EXPECT_TRUE(f.menu.Showing());
  f.press({10, 10});
  EXPECT_FALSE(f.menu.Showing());

  // A level without a handler fires no event, and each showing starts afresh.
  for (bool rightClickSubmenu : {true, false}) {
    // With no submenu handler set, a right click there fires nothing, so the focus moving away
    // closes the menu. Keeping the menu open does not carry over from the earlier showing.
    ASSERT_TRUE(Activate(f.window()));
    f.popup();
    f.hover(0, f.language);
    if (rightClickSubmenu)
      f.rightClick(1, f.deutsch);
    ASSERT_TRUE(Activate(box.window()));
    EXPECT_FALSE(f.menu.Showing()) << rightClickSubmenu;
  }

  // Another application taking the focus closes the menu even after a right-click event.
  f.menu.OnMenuItemRightClick = [](TDDUIPopupMenu *, TDDUIMenuItem *) {};
  // Even with an empty handler that has fired, a focus-out on the owner window closes the menu.
  ASSERT_TRUE(Activate(f.window()));
  f.popup();
  f.rightClick(0, f.open);
  sendFocusOut(f.window());
  EXPECT_FALSE(f.menu.Showing());
}

TEST(PopupMenu, KeptOpenForARightClickHandlersWindowItClosesWhenThatWindowLosesToAnotherApp) {
  MenuOnForm f;
  PlainForm box(200, 100);
  f.menu.OnMenuItemRightClick = [&box](TDDUIPopupMenu *, TDDUIMenuItem *) {
    EXPECT_TRUE(Activate(box.window()));
  };
  ASSERT_TRUE(Activate(f.window()));
  f.popup();
  f.rightClick(0, f.open);
  ASSERT_TRUE(box.window().isActive());
  ASSERT_TRUE(f.menu.Showing());
  // A focus-out on the handler's window also closes the menu kept open for it.
  sendFocusOut(box.window()); // the user switches to another application
  EXPECT_FALSE(f.menu.Showing());
  EXPECT_FALSE(f.level(0).isVisible());
  // Only the normal close is logged, with no click from the right click.
  EXPECT_EQ(f.log, (std::vector<std::string>{"close"}));
}

TEST(PopupMenu, SideBarWidensEveryLevelAndHoldsTheLogoWithTheCaptionAboveIt) {
  constexpr Rgba kBar{30, 60, 90, 255}, kLogo{250, 0, 0, 255}, kCaption{0, 250, 0, 255};
  MenuOnForm f;
  // With MinWidth 0, widths follow the items, so the bar's 22 pixels show up exactly.
  f.menu.MinWidth = 0;
  f.popup();
  f.hover(0, f.language);
  const int plainTop = f.menu.Level(0).Size.width, plainSub = f.menu.Level(1).Size.width;
  // The normal close logs "close", which is why the log is cleared.
  f.menu.CloseMenu(true);
  f.log.clear();

  f.menu.HaveBar = true;
  f.menu.ImgBar = SolidRgba(22, 40, kBar);
  f.menu.ImgBarLogo = SolidRgba(16, 16, kLogo);
  f.menu.ImgBarCaption = SolidRgba(12, 50, kCaption);
  f.popup();
  f.hover(0, f.language);
  ASSERT_TRUE(f.levelShown(1));
  const int band = f.menu.AlphaWidth;
  for (int lv : {0, 1}) {
    const TMenuLevel &level = f.menu.Level(lv);
    // The bar widens every level by its picture's width, 22. Items then start after the shadow
    // band, a gap of 2 and the bar.
    EXPECT_EQ(level.Size.width, (lv == 0 ? plainTop : plainSub) + 22) << lv;
    EXPECT_EQ(level.Items[0]->ItemRect.left, band + 2 + 22) << lv;
    const TDduiSurface &s = f.menu.LevelForm(lv)->Surface();
    // mid is the bar's centre column, band + 11 of its 22.
    const int h = level.Size.height, mid = band + 11;
    // The 22 x 40 bar picture is stretched down the level, so it shows at the top and across
    // columns band to band + 21 lower down.
    EXPECT_EQ(s.Pixel(mid, band), ArgbOf(kBar)) << "stretched to the top, level " << lv;
    EXPECT_EQ(s.Pixel(band, band + 30), ArgbOf(kBar)) << lv;
    EXPECT_EQ(s.Pixel(band + 21, band + 30), ArgbOf(kBar)) << lv;
    EXPECT_EQ(s.Pixel(band + 22, band + 30), ArgbOf(kBack)) << "the items' side, level " << lv;
    // The 16-high logo fills rows h - band - 16 to h - band - 1, and the 50-high caption sits just
    // above it, from h - band - 66 to h - band - 17.
    EXPECT_EQ(s.Pixel(mid, h - band - 1), ArgbOf(kLogo)) << lv;
    EXPECT_EQ(s.Pixel(mid, h - band - 16), ArgbOf(kLogo)) << lv;
    EXPECT_EQ(s.Pixel(mid, h - band - 17), ArgbOf(kCaption)) << lv;
    EXPECT_EQ(s.Pixel(mid, h - band - 66), ArgbOf(kCaption)) << lv;
    // Centring the 16-wide logo in 22 columns leaves 3 on each side, so band + 2 shows the bar and
    // band + 3 the logo.
    EXPECT_EQ(s.Pixel(band + 2, h - band - 1), ArgbOf(kBar)) << "the logo is centred, level " << lv;
    EXPECT_EQ(s.Pixel(band + 3, h - band - 1), ArgbOf(kLogo)) << lv;
  }
  // A press on the bar chooses nothing; the items answer where they now lie.
  const Point onBar{band + 11, MenuOnForm::centre(f.open).y};
  // The press lies on the bar at Open's row, so it chooses nothing.
  sendMousePress(f.level(0), onBar);
  sendMouseRelease(f.level(0), onBar);
  EXPECT_TRUE(f.menu.Showing());
  EXPECT_TRUE(f.log.empty());
  f.clickItem(0, f.open);
  EXPECT_EQ(f.log, (std::vector<std::string>{"close", "click Open"}));

  // Without a bar picture the bar takes no room.
  f.menu.ImgBar = {};
  // HaveBar is still true. Only the bar picture was cleared.
  f.popup();
  EXPECT_EQ(f.menu.Level(0).Size.width, plainTop);
}
