// The message box at the sizes of the system's own box, answering keys and clicks while modal.
#include "ControlFixtures.h"
#include "Controls/DDUI/DDUIMessageBox.h"

#include "platform/Application.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tarvo::ddui;
using namespace tarvo::ddui::test;
using namespace tarvo::platform;

namespace {

// The system's box: shadow band 13, a 485 x 176 skin split at 45, 45, 445, 145, a 123 x 20 close
// strip, a 16 x 16 logo, a 392 x 24 button strip and a 140 x 35 icon strip.
void SystemSkin(TDDUIMessageBox &box) {
  // AlphaWidth matches the 13-pixel band drawn into ImgForm below, and CaptionHeight and the other
  // fields are set before any Prepare or ShowBox reads them.
  box.AlphaWidth = 13;
  box.MsgRowCount = 3;
  box.CaptionHeight = 30;
  box.BtnCloseLeft = 3;
  box.CaptionLeftFix = 2;
  // A translucent rim of alpha 40 around an opaque body; 472 is 485 - 13 and 163 is 176 - 13, so
  // the band is 13 pixels on every side, which the grown layout later probes at Width() - 5 and
  // Width() - 14.
  box.ImgForm = MakePng(485, 176, [](int x, int y) {
    const bool band = x < 13 || y < 13 || x >= 472 || y >= 163;
    return band ? Rgba{0, 0, 0, 40} : Rgba{250, 250, 250, 255};
  });
  box.FormSplit = {45, 45, 445, 145};
  // Three frames of 41 x 20 make the 123 x 20 close strip; the close button in the layout test is
  // one frame wide, 428 to 469.
  box.ImgClose = StripOf(3, 41, 20);
  box.ImgLogo = SolidRgba(16, 16, {255, 160, 0, 255});
  // Four frames of 98 x 24 give the 392 x 24 button strip; a button takes one frame's width, as
  // (Width() - 98) / 2 for the centred OK shows.
  box.ImgBtn = StripOf(4, 98, 24);
  box.ImgMsg = StripOf(4, 35, 35);
}

// Runs ShowBox; the steps run inside its modal loop, one after another.
int ShowWith(TDDUIMessageBox &box, int buttons, std::function<void(TDDUIMessageForm &)> steps,
             const std::string &message = "Are you sure?") {
  // postCall queues the steps so they run once ShowBox's modal loop is pumping; box.Form() is read
  // then, giving the form ShowBox prepared. Each caller's steps end with a key, click or Close
  // that answers the box, letting ShowBox return.
  postCall([&] { steps(*box.Form()); });
  return box.ShowBox("Confirmation", message, nullptr, true, nullptr, buttons, miQuestion);
}

// Integer midpoint of the control's cached rectangle, rounded down.
TPoint Centre(const TDduiControl *c) {
  const TRect r = c->CachedRect();
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The move comes first so the button is hovered, and press and release share one point: a release
// elsewhere is no answer, as the test of pressing Yes shows.
void Click(TDDUIMessageForm &form, const TDduiControl *c) {
  const TPoint p = Centre(c);
  sendMouseMove(form.Window(), {p.x, p.y});
  sendMousePress(form.Window(), {p.x, p.y});
  sendMouseRelease(form.Window(), {p.x, p.y});
}

} // namespace

TEST(MessageBoxLayout, ShortMessageKeepsTheSkinSizeWithButtonsInPlace) {
  ShownForm owner;
  TDDUIMessageBox box;
  SystemSkin(box);
  TDDUIMessageForm &ok = box.Prepare("Information", "Done.", mbOk, miInformation);
  EXPECT_FALSE(box.Grown());
  EXPECT_EQ(ok.Width(), 485);
  EXPECT_EQ(ok.Height(), 176);
  // OK is centred: (485 - 98) / 2 = 193, ending at 193 + 98 = 291, with 24 rows from 129 to 153.
  EXPECT_EQ(ok.OkButton()->BoundsRect(), (TRect{193, 129, 291, 153}));
  EXPECT_EQ(ok.CloseButton()->BoundsRect(), (TRect{428, 13, 469, 33}));
  EXPECT_EQ(ok.FocusedControl(), ok.OkButton());
  TDDUIMessageForm &yesNo = box.Prepare("Confirmation", "Exit?", mbYesNo, miQuestion);
  EXPECT_EQ(yesNo.OkButton(), nullptr);
  // Yes and No are 98 wide with a 4-pixel gap, 200 in all; (485 - 200) / 2 rounds down to 142, and
  // No starts at 142 + 102 = 244.
  EXPECT_EQ(yesNo.YesButton()->Left(), 142);
  EXPECT_EQ(yesNo.NoButton()->Left(), 244);
  EXPECT_EQ(yesNo.FocusedControl(), yesNo.YesButton());
  // The focused Yes shows its focused frame, No its normal one.
  const TDduiSurface &s = yesNo.Surface();
  // One pixel inside each button's left and top edge, where the frame's colour shows.
  EXPECT_EQ(s.Pixel(143, 130), FrameArgb(3));
  EXPECT_EQ(s.Pixel(245, 130), FrameArgb(0));
  EXPECT_EQ(s.Pixel(18, 60), FrameArgb(3)) << "question icon, frame 3 of the strip";
}

TEST(MessageBoxLayout, LongMessageGrowsTheBodyByTilingAndKeepsThreeRows) {
  TDDUIMessageBox box;
  SystemSkin(box);
  // Set to 5 before Prepare; the expectation of 3 afterwards shows Prepare puts it back to three
  // rows.
  box.MsgRowCount = 5;
  std::string message;
  // The text grows until it measures at least 1200 pixels, more than the skin's 485-pixel width
  // can hold.
  while (MeasureSurfaceText(box.FontMsg, message).width < 1200)
    message += "A message far too long for one line of the box. ";
  TDDUIMessageForm &form = box.Prepare("Error", message, mbOk, miError);
  EXPECT_TRUE(box.Grown());
  EXPECT_EQ(box.MsgRowCount, 3);
  EXPECT_GT(form.Width(), 485);
  EXPECT_GE(form.Width(), 176 + MeasureSurfaceText(box.FontMsg, message).width / 3);
  EXPECT_EQ(form.OkButton()->Left(), (form.Width() - 98) / 2);
  // The band stays a band at the grown size: tiled, not stretched.
  EXPECT_EQ(form.Surface().Pixel(form.Width() - 5, 100) >> 24, 40u);
  EXPECT_EQ(form.Surface().Pixel(form.Width() - 14, 100) >> 24, 255u);
}

// One box serves every case in turn, and Showing() must be false after each answer, so it can be
// shown again.
TEST(MessageBoxAnswers, KeysAndButtons) {
  struct Case {
    const char *name;
    int buttons;
    std::function<void(TDDUIMessageForm &)> act;
    int answer;
  };
  auto key = [](int code) {
    return [code](TDDUIMessageForm &f) { sendKey(f.Window(), code, 0, ""); };
  };
  const Case cases[] = {
      {"Escape in Yes/No answers No", mbYesNo, key(keyEscape), mrNo},
      {"Enter in a new Yes/No answers Yes", mbYesNo, key(keyReturn), mrYes},
      {"an arrow moves the focus to No", mbYesNo,
       [](TDDUIMessageForm &f) {
         sendKey(f.Window(), keyRight, 0, "");
         sendKey(f.Window(), keyReturn, 0, "");
       },
       mrNo},
      {"Escape in OK answers OK", mbOk, key(keyEscape), mrOk},
      {"Enter in OK", mbOk, key(keyReturn), mrOk},
      {"clicking Yes", mbYesNo, [](TDDUIMessageForm &f) { Click(f, f.YesButton()); }, mrYes},
      {"clicking No", mbYesNo, [](TDDUIMessageForm &f) { Click(f, f.NoButton()); }, mrNo},
      {"close button of Yes/No", mbYesNo, [](TDDUIMessageForm &f) { Click(f, f.CloseButton()); },
       mrNo},
      {"close button of OK", mbOk, [](TDDUIMessageForm &f) { Click(f, f.CloseButton()); }, mrOk},
      {"the desktop closing Yes/No", mbYesNo, [](TDDUIMessageForm &f) { f.Close(); }, mrNo},
  };
  TDDUIMessageBox box;
  SystemSkin(box);
  for (const Case &c : cases) {
    EXPECT_EQ(ShowWith(box, c.buttons, c.act), c.answer) << c.name;
    EXPECT_FALSE(box.Showing());
  }
}

// The drag to y = 60 leaves the Yes button before the release, so no answer is given; Escape then
// answers No.
TEST(MessageBoxAnswers, PressingYesAndReleasingOutsideKeepsTheBoxOpen) {
  TDDUIMessageBox box;
  SystemSkin(box);
  bool stillShowing = false;
  const int answer = ShowWith(box, mbYesNo, [&](TDDUIMessageForm &f) {
    const TPoint p = Centre(f.YesButton());
    sendMouseMove(f.Window(), {p.x, p.y});
    sendMousePress(f.Window(), {p.x, p.y});
    sendMouseMove(f.Window(), {p.x, 60}, modLeftButton);
    sendMouseRelease(f.Window(), {p.x, 60});
    stillShowing = f.Window().isVisible() && box.Showing();
    sendKey(f.Window(), keyEscape, 0, "");
  });
  EXPECT_TRUE(stillShowing);
  EXPECT_EQ(answer, mrNo);
}

// The nested ShowBox returns mrNone at once while the first box shows; Return then answers the
// outer OK box.
TEST(MessageBoxAnswers, ASecondRequestWhileShowingIsRefused) {
  TDDUIMessageBox box;
  SystemSkin(box);
  int nested = -1;
  ShowWith(box, mbOk, [&](TDDUIMessageForm &f) {
    nested = box.ShowBox("Again", "Nested", nullptr, true, nullptr, mbOk, miError);
    sendKey(f.Window(), keyReturn, 0, "");
  });
  EXPECT_EQ(nested, mrNone);
}

// The second move stays on the same button, so the hover change is the only repaint and exactly
// one push is expected; frame 1 is the hovered look.
TEST(MessageBoxDrawing, HoveringAButtonPushesOnlyItsRectangle) {
  TDDUIMessageBox box;
  SystemSkin(box);
  std::vector<Window::Push> pushes;
  TRect yes;
  ShowWith(box, mbYesNo, [&](TDDUIMessageForm &f) {
    f.Window().recordPushes(true);
    const TPoint p = Centre(f.YesButton());
    sendMouseMove(f.Window(), {p.x, p.y});
    sendMouseMove(f.Window(), {p.x + 1, p.y});
    pushes = f.Window().pushes();
    yes = f.YesButton()->CachedRect();
    EXPECT_EQ(f.Surface().Pixel(p.x, f.YesButton()->Top() + 1), FrameArgb(1));
    sendKey(f.Window(), keyEscape, 0, "");
  });
  ASSERT_EQ(pushes.size(), 1u);
  EXPECT_EQ(pushes[0].rect, yes);
}
