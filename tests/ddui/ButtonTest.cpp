// Push buttons, tab buttons, standard buttons, check boxes and radio items on a real offscreen
// window, driven by synthetic pointer and key input.
#include "ControlFixtures.h"
#include "Controls/DDUI/DDUIButton.h"
#include "Controls/DDUI/DDUICheckBox.h"
#include "Controls/DDUI/DDUIImage.h"
#include "Controls/DDUI/DDUIImageControl.h"
#include "Controls/DDUI/DDUILabel.h"
#include "Controls/DDUI/DDUIPanel.h"
#include "Controls/DDUI/DDUIStdButton.h"

#include <gtest/gtest.h>

using namespace tarvo::ddui;
using namespace tarvo::ddui::test;
using namespace tarvo::platform;

namespace {

// A 98 x 24 button at (20, 30) from a 392 x 24 strip of four frames, counting clicks.
struct ButtonForm : ShownForm {
  TDDUIButton *button = new TDDUIButton(&form);
  int clicks = 0;
  ButtonForm() {
    button->SetBounds(20, 30, 98, 24);
    // Four frames of 98 x 24 side by side. The tests read frame i back as FrameArgb(i): 0 normal,
    // 1 over, 2 down, 3 disabled.
    button->SetImgBtn(StripOf(4, 98, 24));
    button->Onclick = [this](TDduiControl *) { ++clicks; };
  }
  // One pixel inside the button's top-left corner at (20, 30), so it shows whichever frame is
  // drawn.
  std::uint32_t corner() { return form.Surface().Pixel(21, 31); }
};

} // namespace

TEST(Button, StripCutIntoFourPicturesOfTheButtonsSize) {
  ButtonForm f;
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(f.button->Face().Frame(i).Width(), 98);
    EXPECT_EQ(f.button->Face().Frame(i).Height(), 24);
  }
  // Index 4 is past the four cut frames, so it yields an empty picture.
  EXPECT_TRUE(f.button->Face().Frame(4).Empty());
  EXPECT_EQ(f.corner(), FrameArgb(0));
  f.button->SetEnabled(false);
  EXPECT_EQ(f.button->CurrentStatus(), TBtnStatus::bsDisable);
  EXPECT_EQ(f.corner(), FrameArgb(3));
}

// One event at a time:
//  event                     status     click
//  move over                 bsOver     -
//  press                     bsDown     -
//  drag out (button held)    bsDown     -   (the press keeps the pointer)
//  drag back                 bsDown     -
//  release inside            bsOver     1
//  press, drag out, release  bsNormal   none
TEST(Button, PressDragOutAndBackRelease) {
  ButtonForm f;
  f.move(50, 40);
  EXPECT_EQ(f.button->CurrentStatus(), TBtnStatus::bsOver);
  EXPECT_EQ(f.corner(), FrameArgb(1));
  f.press(50, 40);
  EXPECT_EQ(f.button->CurrentStatus(), TBtnStatus::bsDown);
  EXPECT_EQ(f.corner(), FrameArgb(2));
  f.move(300, 200, modLeftButton);
  EXPECT_EQ(f.button->CurrentStatus(), TBtnStatus::bsDown);
  f.move(50, 40, modLeftButton);
  f.release(50, 40);
  EXPECT_EQ(f.clicks, 1);
  EXPECT_EQ(f.button->CurrentStatus(), TBtnStatus::bsOver);
  f.press(50, 40);
  f.move(300, 200, modLeftButton);
  // Released outside after a press: no click, and the status drops to bsNormal rather than bsOver.
  f.release(300, 200);
  EXPECT_EQ(f.clicks, 1) << "released outside";
  EXPECT_EQ(f.button->CurrentStatus(), TBtnStatus::bsNormal);
  EXPECT_EQ(f.corner(), FrameArgb(0));
}

TEST(Button, HoverPushesOnlyTheButtonsRectangle) {
  ButtonForm f;
  auto *other = new TDDUIButton(&f.form);
  other->SetBounds(200, 30, 98, 24);
  other->SetImgBtn(StripOf(4, 98, 24));
  // Discards what creating the buttons pushed, so only the hover pushes are counted.
  f.takePushes();
  f.move(50, 40);
  f.move(60, 41); // no change: nothing pushed
  f.move(250, 40);
  // Rectangles are left, top, right, bottom: 20 + 98 = 118 and 30 + 24 = 54. The move to (60, 41)
  // stays on the same button and pushes nothing.
  EXPECT_EQ(f.takePushes(), (std::vector<TRect>{
                                {20, 30, 118, 54},  // enter the first
                                {20, 30, 118, 54},  // leave it
                                {200, 30, 298, 54}, // enter the second
                            }));
}

TEST(Button, LongCaptionBecomesTheHintAndShorteningRestoresIt) {
  ButtonForm f;
  f.button->Hint = "Adds files";
  f.button->SetCaption("A caption much too long for a button of 98 pixels");
  // While the caption is truncated, the full caption replaces the hint; once it fits, the earlier
  // hint is restored.
  EXPECT_TRUE(f.button->CaptionTruncated());
  EXPECT_EQ(f.button->Hint, "A caption much too long for a button of 98 pixels");
  f.button->SetCaption("Add");
  EXPECT_FALSE(f.button->CaptionTruncated());
  EXPECT_EQ(f.button->Hint, "Adds files");
}

TEST(Button, AutoSizeTakesTheFrameSizeAndASplitTilesToTheControl) {
  ShownForm f;
  auto *fixed = new TDDUIButton(&f.form);
  // No bounds set, so SetImgBtn sizes the button to one frame: 120 / 3 = 40 by 20.
  fixed->BtnStateCount = 3;
  fixed->SetImgBtn(StripOf(3, 40, 20));
  EXPECT_EQ(fixed->Width(), 40);
  EXPECT_EQ(fixed->Height(), 20);
  // Cut only across, the frame keeps the strip's height, and so does the auto-sized button.
  auto *across = new TDDUIButton(&f.form);
  across->BtnStateCount = 3;
  // A split with zero top and bottom cuts only columns. The width stays at the bounds' 90 and the
  // height follows the frame's 20.
  across->BtnSplit = {4, 0, 36, 0};
  across->SetBounds(200, 100, 90, 30);
  across->SetImgBtn(StripOf(3, 40, 20));
  EXPECT_EQ(across->Width(), 90);
  EXPECT_EQ(across->Height(), 20);
  // A bordered frame split 4, 4, 36, 16 composed to 120 x 30: the border stays 4 wide.
  auto *split = new TDDUIButton(&f.form);
  split->BtnStateCount = 3;
  split->BtnSplit = {4, 4, 36, 16};
  split->SetBounds(10, 100, 120, 30);
  // Three 40-wide frames. fx is the column within a frame, with black borders 4 pixels wide and
  // rows 0..3 and 16..19 black. Composed to 120 x 30, columns 0..3 and 116..119 keep the border.
  // Rows 26..29 take the frame's bottom 4 rows, so the middle 12 rows stretch to 22.
  split->SetImgBtn(MakePng(120, 20, [](int x, int y) {
    const int fx = x % 40;
    return fx < 4 || fx >= 36 || y < 4 || y >= 16 ? Rgba{0, 0, 0, 255} : Rgba{255, 255, 255, 255};
  }));
  EXPECT_EQ(split->Width(), 120);
  const TDduiSurface &s = f.form.Surface();
  EXPECT_EQ(s.Pixel(10 + 3, 100 + 15), 0xFF000000u);
  EXPECT_EQ(s.Pixel(10 + 4, 100 + 15), 0xFFFFFFFFu);
  EXPECT_EQ(s.Pixel(10 + 116, 100 + 15), 0xFF000000u);
  EXPECT_EQ(s.Pixel(10 + 115, 100 + 25), 0xFFFFFFFFu);
  EXPECT_EQ(s.Pixel(10 + 60, 100 + 26), 0xFF000000u);
}

TEST(Button, SingleFrameShowsOnlyWhileHovered) {
  ShownForm f;
  auto *b = new TDDUIButton(&f.form);
  b->BtnStateCount = 1;
  b->SetBounds(20, 20, 40, 20);
  b->SetImgBtn(StripOf(1, 40, 20));
  // A single-frame button draws nothing over the window face until the pointer is over it.
  EXPECT_EQ(f.form.Surface().Pixel(25, 25), ShownForm::kFace);
  f.move(30, 30);
  EXPECT_EQ(f.form.Surface().Pixel(25, 25), FrameArgb(0));
}

TEST(TabButton, PressSelectsAndDeselectsItsGroupOnce) {
  ShownForm f;
  TDDUIButton *tabs[3];
  int selects[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    tabs[i] = new TDDUIButton(&f.form);
    tabs[i]->ButtonTab = true;
    // Five frames: index 4 is the selected frame.
    tabs[i]->BtnStateCount = 5;
    tabs[i]->SetBounds(10 + 60 * i, 10, 50, 20);
    tabs[i]->SetImgBtn(StripOf(5, 50, 20));
    tabs[i]->OnSelect = [&selects, i](TDduiControl *) { ++selects[i]; };
  }
  auto *otherGroup = new TDDUIButton(&f.form);
  otherGroup->ButtonTab = true;
  otherGroup->GroupIndex = 2;
  otherGroup->SetBounds(300, 10, 50, 20);
  // A tab of group 2 selected first, to show that selecting in group 0 leaves it alone.
  otherGroup->Select();
  tabs[0]->Select();
  EXPECT_EQ(selects[0], 1);
  // x 80 lies in the second tab, which spans 70..120.
  f.click(80, 20); // the second tab
  EXPECT_EQ(tabs[1]->BtnStatus(), TBtnStatus::bsSelect);
  EXPECT_EQ(tabs[0]->BtnStatus(), TBtnStatus::bsNormal);
  EXPECT_EQ(otherGroup->BtnStatus(), TBtnStatus::bsSelect) << "another group is left alone";
  EXPECT_EQ(selects[1], 1);
  EXPECT_EQ(f.form.Surface().Pixel(71, 11), FrameArgb(4)) << "selected frame";
  EXPECT_EQ(f.form.Surface().Pixel(11, 11), FrameArgb(0));
  f.click(80, 20); // pressing the selected tab again does nothing
  EXPECT_EQ(selects[1], 1);
  EXPECT_EQ(tabs[1]->BtnStatus(), TBtnStatus::bsSelect);
  // From the keyboard: Right selects the next tab of the group and moves the focus there.
  f.form.SetFocusedControl(tabs[1]);
  f.key(keyRight);
  EXPECT_EQ(tabs[2]->BtnStatus(), TBtnStatus::bsSelect);
  EXPECT_EQ(f.form.FocusedControl(), tabs[2]);
  // The focus chain holds only the selected tab of each group.
  EXPECT_EQ(f.form.FocusChain(), (std::vector<TDduiControl *>{tabs[2], otherGroup}))
      << "Tab stops once in each group, on its selected tab";
}

TEST(StdButton, EnterOrSpaceClicksTheFocusedButtonAndFocusHasItsFrame) {
  ShownForm f;
  auto *b = new TDDUIStdButton(&f.form);
  b->BtnStateCount = 5;
  b->SetBounds(20, 20, 60, 24);
  // Five frames: the tests show index 4 while focused and index 3 while disabled.
  b->SetImgBtn(StripOf(5, 60, 24));
  int clicks = 0;
  b->Onclick = [&](TDduiControl *) { ++clicks; };
  EXPECT_EQ(f.form.Surface().Pixel(21, 21), FrameArgb(0));
  f.key(keyTab);
  ASSERT_EQ(f.form.FocusedControl(), b);
  EXPECT_EQ(f.form.Surface().Pixel(21, 21), FrameArgb(4));
  f.key(keyReturn, 0, "\r");
  f.key(keySpace, 0, " ");
  EXPECT_EQ(clicks, 2);
  b->SetEnabled(false);
  EXPECT_EQ(f.form.Surface().Pixel(21, 21), FrameArgb(3));
  f.key(keyReturn, 0, "\r");
  EXPECT_EQ(clicks, 2) << "a disabled button takes no keys";
  // Disabling the focused button also clears the form's focus.
  EXPECT_EQ(f.form.FocusedControl(), nullptr);
}

namespace {

// Check boxes from an 8-frame strip of 16 x 16 boxes.
TDDUICheckBox *AddCheck(TDduiControl *parent, int x, int y, bool radio, int group = 0) {
  // Both strips are set, and SetRadioItem chooses which look and behaviour applies. The tests
  // expect frame 0 unchecked, 2 hovered, 5 just pressed to checked, 3 checked and hovered, and 7
  // checked and disabled.
  auto *c = new TDDUICheckBox(parent);
  c->SetBounds(x, y, 80, 20);
  c->SetImgCheckBox(StripOf(8, 16, 16));
  c->SetImgRadioBox(StripOf(8, 16, 16));
  c->SetRadioItem(radio);
  c->RadioGroup = group;
  return c;
}

std::uint32_t BoxPixel(ShownForm &f, const TDDUICheckBox *c) {
  // One pixel right and three down from the control's corner, inside the 16 x 16 box at its left.
  return f.form.Surface().Pixel(c->CachedRect().left + 1, c->CachedRect().top + 3);
}

} // namespace

TEST(CheckBox, PressTogglesAndFramesFollowTheState) {
  ShownForm f;
  TDDUICheckBox *c = AddCheck(&f.form, 20, 20, false);
  EXPECT_EQ(BoxPixel(f, c), FrameArgb(0));
  f.move(25, 30);
  EXPECT_EQ(BoxPixel(f, c), FrameArgb(2));
  f.press(25, 30);
  // The toggle happens on the press, not on the release.
  EXPECT_TRUE(c->Checked()) << "a press toggles";
  EXPECT_EQ(BoxPixel(f, c), FrameArgb(5));
  f.release(25, 30);
  EXPECT_EQ(BoxPixel(f, c), FrameArgb(3));
  f.click(25, 30);
  EXPECT_FALSE(c->Checked());
  c->SetChecked(true);
  c->SetEnabled(false);
  EXPECT_EQ(BoxPixel(f, c), FrameArgb(7));
}

TEST(CheckBox, RadioItemsUncheckTheirGroupAndACheckedOneStaysChecked) {
  ShownForm f;
  TDDUICheckBox *a = AddCheck(&f.form, 20, 20, true);
  TDDUICheckBox *b = AddCheck(&f.form, 20, 50, true);
  TDDUICheckBox *otherGroup = AddCheck(&f.form, 20, 80, true, 1);
  // A radio item under another parent forms its own group even with the same RadioGroup number.
  auto *panel = new TDduiParentControl(&f.form);
  panel->SetBounds(200, 0, 150, 150);
  TDDUICheckBox *otherParent = AddCheck(panel, 20, 20, true);
  otherGroup->SetChecked(true);
  otherParent->SetChecked(true);
  a->SetChecked(true);
  f.click(25, 60);
  EXPECT_TRUE(b->Checked());
  EXPECT_FALSE(a->Checked());
  EXPECT_TRUE(otherGroup->Checked());
  EXPECT_TRUE(otherParent->Checked());
  f.click(25, 60);
  EXPECT_TRUE(b->Checked()) << "a checked radio item clicked again stays checked";
  // The arrows move the choice through the group.
  f.form.SetFocusedControl(b);
  // Up moves the check to the previous item of the group, and the focus follows it.
  f.key(keyUp);
  EXPECT_TRUE(a->Checked());
  EXPECT_FALSE(b->Checked());
  EXPECT_EQ(f.form.FocusedControl(), a);
}

TEST(CheckBox, RefusedChangeIgnoresThePressAndSpaceToggles) {
  ShownForm f;
  TDDUICheckBox *c = AddCheck(&f.form, 20, 20, false);
  bool allow = false;
  int asked = 0;
  // Asked before each change; setting doChange false cancels it, and a refused press is not even
  // kept as pressed.
  c->OnDduiRadioChange = [&](TDDUICheckBox *, bool &doChange) {
    ++asked;
    doChange = allow;
  };
  f.move(25, 30);
  f.press(25, 30);
  EXPECT_FALSE(c->Checked());
  EXPECT_FALSE(c->Pressed()) << "ignored completely";
  f.release(25, 30);
  allow = true;
  f.form.SetFocusedControl(c);
  f.key(keySpace, 0, " ");
  EXPECT_TRUE(c->Checked());
  // Two requests: the refused press and the allowed Space.
  EXPECT_EQ(asked, 2);
}

TEST(FocusChain, ReadingOrderThenTabOrderHiddenAndDisabledSkipped) {
  ShownForm f;
  auto make = [&](TDduiControl *parent, int x, int y) {
    auto *b = new TDDUIStdButton(parent);
    b->SetBounds(x, y, 40, 20);
    return b;
  };
  // Created out of order on purpose.
  TDDUIStdButton *right = make(&f.form, 200, 10);
  TDDUIStdButton *left = make(&f.form, 10, 10);
  auto *panel = new TDduiParentControl(&f.form);
  panel->SetBounds(10, 100, 300, 100);
  TDDUIStdButton *inner2 = make(panel, 100, 10);
  TDDUIStdButton *inner1 = make(panel, 10, 10);
  TDDUIStdButton *below = make(&f.form, 10, 250);
  TDDUIStdButton *hidden = make(&f.form, 10, 50);
  hidden->SetVisible(false);
  TDDUIStdButton *off = make(&f.form, 60, 50);
  off->SetEnabled(false);
  // Reading order is top, then left. The panel's children take the panel's place, and the hidden
  // and the disabled buttons are left out.
  EXPECT_EQ(f.form.FocusChain(), (std::vector<TDduiControl *>{left, right, inner1, inner2, below}));
  std::vector<TDduiControl *> visited;
  for (int i = 0; i < 6; ++i) {
    f.key(keyTab);
    visited.push_back(f.form.FocusedControl());
  }
  // The sixth Tab wraps from the last control back to the first.
  EXPECT_EQ(visited, (std::vector<TDduiControl *>{left, right, inner1, inner2, below, left}));
  f.key(keyTab, modShift);
  EXPECT_EQ(f.form.FocusedControl(), below);
  // An explicit order puts those controls first among their siblings.
  below->TabOrder = 0;
  right->TabOrder = 1;
  // Controls with a TabOrder come first among their siblings in that order; the rest keep reading
  // order after them.
  EXPECT_EQ(f.form.FocusChain(), (std::vector<TDduiControl *>{below, right, left, inner1, inner2}));
}

// Hovering, pressing and leaving each kind of control pushes exactly its own rectangle, and
// controls that look the same in every state push nothing.
TEST(StatePushes, EveryControlPushesOnlyItsOwnRectangle) {
  ShownForm f;
  auto *button = new TDDUIButton(&f.form);
  button->SetImgBtn(StripOf(4, 60, 20));
  auto *standard = new TDDUIStdButton(&f.form);
  standard->SetImgBtn(StripOf(4, 60, 20));
  TDDUICheckBox *check = AddCheck(&f.form, 0, 0, false);
  auto *label = new TDDUILabel(&f.form);
  label->SetCaption("link");
  auto *still = new TDDUILabel(&f.form);
  still->SetCaption("plain");
  still->SetSupportMouseOverDown(false);
  auto *image = new TDDUIImage(&f.form);
  image->SetPicture(SolidRgba(10, 10, {1, 2, 3, 255}));
  auto *panel = new TDDUIPanel(&f.form);
  struct Case {
    TDduiControl *control;
    bool repaints;
  };
  const Case cases[] = {{button, true}, {standard, true}, {check, true}, {label, true},
                        {still, false}, {image, false},   {panel, false}};
  int y = 10;
  for (const Case &c : cases) {
    c.control->SetBounds(10, y, 60, 20);
    y += 30;
  }
  f.move(300, 280);
  for (const Case &c : cases) {
    const TRect r = c.control->CachedRect();
    f.form.SetFocusedControl(nullptr); // a press moves the focus: the last owner repaints too
    f.takePushes();
    f.move(r.left + 5, r.top + 5);
    f.press(r.left + 5, r.top + 5);
    f.release(r.left + 5, r.top + 5);
    f.move(300, 280);
    const std::vector<TRect> pushes = f.takePushes();
    if (!c.repaints) {
      EXPECT_TRUE(pushes.empty()) << c.control->CachedRect().top;
      continue;
    }
    // At least three pushes, and each must equal the control's own rectangle.
    EXPECT_GE(pushes.size(), 3u) << "enter, press, release, leave";
    for (const TRect &p : pushes)
      EXPECT_EQ(p, r) << "control at y " << r.top;
  }
}

namespace {

// Tries to paint the whole window.
class Spill : public TDduiGraphicControl {
public:
  using TDduiGraphicControl::TDduiGraphicControl;
  // Fills far beyond its 20 x 20 bounds, so only the form's clip keeps it inside.
  void DrawTo(TDduiSurface &s) override { FillSurfaceRect(s, {0, 0, 400, 300}, 0xFF123456); }
};

} // namespace

TEST(FormClip, ControlsCannotDrawOutsideTheirRectangle) {
  ShownForm f;
  auto *spill = new Spill(&f.form);
  spill->SetBounds(100, 100, 20, 20);
  spill->Invalidate();
  EXPECT_EQ(f.form.Surface().Pixel(110, 110), 0xFF123456u);
  // (99, 110) lies just left of the rectangle and (120, 119) just right of it, which spans x
  // 100..119.
  EXPECT_EQ(f.form.Surface().Pixel(99, 110), ShownForm::kFace);
  EXPECT_EQ(f.form.Surface().Pixel(120, 119), ShownForm::kFace);
  f.move(110, 110); // a state change draws through the same clip
  EXPECT_EQ(f.form.Surface().Pixel(5, 5), ShownForm::kFace);
}
