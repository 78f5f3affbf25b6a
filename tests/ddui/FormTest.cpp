/*
 * Tests a skinned, borderless form by feeding it synthetic platform input and then checking two
 * things: pixels of the form's surface, and the rectangles it pushes to its platform window. These
 * checks cover caption-button layout, skin merging, maximise and restore, pointer and keyboard
 * handling, the repaint protocol and modal loops. MainLikeForm builds the shared form that most
 * tests start from. Box shows hover as a colour change, and KeyBox shows focus and keys in a log.
 * Fixture images come from MakePng with per-pixel lambdas, so every expected colour is known
 * exactly.
 */
#include "Controls/DDUI/DDUIForm.h"
#include "Controls/DDUI/DDUIImage.h"
#include "PngFixtures.h"

#include "platform/Application.h"
#include "platform/SyntheticInput.h"

#include <gtest/gtest.h>

using namespace tarvo::ddui;
using namespace tarvo::ddui::test;
using tarvo::platform::Point;
using tarvo::platform::Window;

namespace {

// Translucent black for the shadow band and opaque blue for the face; the skin tests expect
// exactly these values back from the surface.
constexpr Rgba kBand{0, 0, 0, 60};
constexpr Rgba kFace{20, 60, 160, 255};

// A skin with a translucent band of 6 pixels around an opaque face.
TPngImage SkinPng(int w, int h) {
  return MakePng(w, h, [w, h](int x, int y) {
    // Right and bottom bounds are exclusive of the last six columns: with w = 100, x = 5 and x =
    // 94 are band, while x = 6 and x = 93 are face.
    const bool band = x < 6 || y < 6 || x >= w - 6 || y >= h - 6;
    return band ? kBand : kFace;
  });
}

// Three frames: normal red, over green, down blue.
TPngImage StripPng(int frameWidth, int height) {
  return MakePng(frameWidth * 3, height, [frameWidth](int x, int) {
    // Integer division picks the frame: with frameWidth 41, x 0..40 is frame 0, 41..81 is frame 1
    // and 82..122 is frame 2.
    const int frame = x / frameWidth;
    return frame == 0   ? Rgba{255, 0, 0, 255}
           : frame == 1 ? Rgba{0, 255, 0, 255}
                        : Rgba{0, 0, 255, 255};
  });
}

// Packed colours in the surface's format, so strip frames and Box fills can be compared with Pixel
// results directly.
std::uint32_t Red() {
  return Argb(255, 255, 0, 0);
}
std::uint32_t Green() {
  return Argb(255, 0, 255, 0);
}

// A window laid out like the main window: shadow band 6, split skin, caption buttons.
struct MainLikeForm {
  TDDUIForm form;
  // The default gives a main window with menu, minimise and maximise; passing 0 gives a dialog
  // with only a close button.
  explicit MainLikeForm(TFormBtns buttons = TbiMenu | TbiMinimize | TbiMaximize) {
    // Left 40, top 30, width 880, height 561; the layout numbers below are worked from the 880 by
    // 561 size.
    form.SetBounds(40, 30, 880, 561);
    // The 6-pixel band on each side matches the skin's translucent band, so the caption and
    // buttons start 6 pixels in.
    form.OutAlphaBox = {6, 6, 6, 6};
    form.FormSplit = {30, 40, 70, 60};
    form.SetBtnRightFix(4);
    form.SetFormBtns(buttons);
    // Close frames are 41 wide and the others 30; the layout test relies on these widths to place
    // each button.
    form.ImgBtnClose = StripPng(41, 20);
    form.ImgBtnSingleClose = MakePng(123, 20, [](int, int) { return Rgba{255, 255, 0, 255}; });
    form.ImgBtnMax = StripPng(30, 20);
    form.ImgBtnRestore = StripPng(30, 20);
    form.ImgBtnMin = StripPng(30, 20);
    form.ImgBtnMenu = StripPng(30, 20);
    form.SetImgForm(SkinPng(100, 100));
    form.SetUseSkin(true);
    form.SupportReSize = true;
    // The tests read the surface right after construction, so Show runs once every image and
    // option has been set.
    form.Show();
  }
  // Gives access to the platform window, where synthetic input is sent and where geometry, pushes
  // and hints are read.
  Window &window() { return form.Window(); }
};

class Box : public TDduiGraphicControl {
public:
  using TDduiGraphicControl::TDduiGraphicControl;
  // Red when idle and green when hovered, so a surface pixel shows the hover state after each
  // repaint.
  void DrawTo(TDduiSurface &s) override { s.FillRect(CachedRect(), Hovered() ? Green() : Red()); }
};

} // namespace

TEST(FormLayout, CloseButtonPlacedFromTheRightEdge) {
  MainLikeForm f;
  TDFButton *close = f.form.Button("BtnClose");
  ASSERT_NE(close, nullptr);
  // The close button ends at 880 - 6 = 874 and is 41 wide, so its left edge is 833; its 20-pixel
  // height starts at the band, y = 6.
  EXPECT_EQ(close->BoundsRect(), (TRect{833, 6, 874, 26})); // x = 833..873, y = 6
  TDFButton *max = f.form.Button("BtnMax");
  ASSERT_NE(max, nullptr);
  // Each 30-wide button sits flush left of the previous one: max at 803, min at 773, menu at 743.
  EXPECT_EQ(max->Left(), 833 - 30);
  EXPECT_EQ(f.form.Button("BtnMin")->Left(), 803 - 30);
  EXPECT_EQ(f.form.Button("BtnMenu")->Left(), 773 - 30);
  // Restore shares the maximise button's place and stays hidden until the window is maximised.
  EXPECT_EQ(f.form.Button("BtnRestore")->Left(), max->Left());
  EXPECT_FALSE(f.form.Button("BtnRestore")->Visible());
  // The normal frame is drawn at the button's place.
  EXPECT_EQ(f.form.Surface().Pixel(833, 6), Red());
  // (873, 25) is the last pixel inside the close rectangle, whose right and bottom edges are
  // exclusive.
  EXPECT_EQ(f.form.Surface().Pixel(873, 25), Red());
  // Title ends 4 pixels left of the left-most caption button.
  EXPECT_EQ(f.form.TitleRect().right, 743 - 4);
  // The caption runs from the band at 6 to 874 and is 30 high, so its bottom is 36.
  EXPECT_EQ(f.form.CaptionRect(), (TRect{6, 6, 874, 36}));
}

TEST(FormLayout, DialogShowsOnlyTheSingleCloseButton) {
  MainLikeForm f(0);
  for (const char *name : {"BtnMax", "BtnRestore", "BtnMin", "BtnMenu", "BtnSkin"})
    EXPECT_EQ(f.form.Button(name), nullptr) << name;
  ASSERT_NE(f.form.Button("BtnClose"), nullptr);
  // The yellow single-close image is drawn at the close button's place in place of the red strip
  // frame.
  EXPECT_EQ(f.form.Surface().Pixel(833, 6), Argb(255, 255, 255, 0));
}

TEST(FormSkin, MergesTheSkinAndCutsCorners) {
  MainLikeForm f;
  const TDduiSurface &s = f.form.Surface();
  ASSERT_EQ(s.Width(), 880);
  ASSERT_EQ(s.Height(), 561);
  // The band keeps the skin's translucent pixels; the face is opaque.
  EXPECT_EQ(s.Pixel(3, 300), Argb(60, 0, 0, 0));
  EXPECT_EQ(s.Pixel(400, 300), Argb(255, 20, 60, 160));
  // (876, 558) lies in the bottom-right band, 4 and 3 pixels in from the edges.
  EXPECT_EQ(s.Pixel(876, 558), Argb(60, 0, 0, 0));
  // Three pixels cleared at every outer corner.
  for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {0, 1}, {879, 560}, {878, 560}, {879, 559}})
    EXPECT_EQ(s.Pixel(x, y), 0u) << x << "," << y;
  // (2, 0) is just outside the three cut pixels at the corner, so it keeps the band colour.
  EXPECT_EQ(s.Pixel(2, 0), Argb(60, 0, 0, 0));
  // What was pushed last is what the window shows.
  int w = 0, h = 0;
  // face returns the last pushed buffer row by row, so index 300 * 880 + 400 is pixel (400, 300).
  const auto face = f.window().face(w, h);
  ASSERT_EQ(w, 880);
  EXPECT_EQ(face[300 * 880 + 400], Argb(255, 20, 60, 160));
}

TEST(FormSkin, ColourFillWithoutSkinFadedByAlpha) {
  TDDUIForm form;
  form.SetBounds(0, 0, 50, 40);
  // With no skin, the form fills with Color, and TcNone keeps the pixel at (0, 0) from being cut.
  form.Color = RGBColor(0, 106, 193);
  form.CutPoint = TCutPoint::TcNone;
  form.SetAlpha(128);
  form.Show();
  // The channels are scaled by alpha 128 with rounding: 106 * 128 / 255 = 53.2 gives 53, and 193 *
  // 128 / 255 = 96.9 gives 97.
  EXPECT_EQ(form.Surface().Pixel(0, 0), Argb(128, 0, 53, 97)); // 0x006AC1 faded by half
}

TEST(FormState, MaximiseCoversWorkAreaAndBandRestoreReturns) {
  MainLikeForm f;
  const TRect saved = f.form.BoundsRect();
  int maxFired = 0, restoreFired = 0;
  f.form.OnDduiFormMax = [&](TDDUIForm *) { ++maxFired; };
  f.form.OnDduiFormRestore = [&](TDDUIForm *) { ++restoreFired; };
  f.form.Maximize();
  const TRect work = tarvo::platform::workArea();
  // A maximised form reaches 6 pixels past the work area on each side, so its shadow band lies off
  // the work area.
  const TRect expected{work.left - 6, work.top - 6, work.right + 6, work.bottom + 6};
  EXPECT_EQ(f.form.BoundsRect(), expected);
  EXPECT_EQ(f.window().geometry(), expected);
  EXPECT_EQ(f.form.Surface().Width(), expected.width());
  EXPECT_EQ(f.form.FormState(), TFormState::TisMax);
  EXPECT_TRUE(f.form.Button("BtnRestore")->Visible());
  EXPECT_FALSE(f.form.Button("BtnMax")->Visible());
  // The bounds from before maximising are kept here, and Restore returns the form to them.
  EXPECT_EQ(f.form.RestoreBounds(), saved);
  f.form.Restore();
  EXPECT_EQ(f.form.BoundsRect(), saved);
  EXPECT_EQ(f.window().geometry(), saved);
  EXPECT_EQ(f.form.Surface().Width(), 880);
  // Each event fires exactly once, for its own transition.
  EXPECT_EQ(maxFired, 1);
  EXPECT_EQ(restoreFired, 1);
}

TEST(FormState, CaptionDoubleClickTogglesOnlyWithMaximise) {
  MainLikeForm main;
  // (300, 15) is inside the caption, which spans y 6..36, and left of the title's end at 739.
  tarvo::platform::sendDoubleClick(main.window(), {300, 15});
  EXPECT_EQ(main.form.FormState(), TFormState::TisMax);
  tarvo::platform::sendDoubleClick(main.window(), {300, 15});
  EXPECT_EQ(main.form.FormState(), TFormState::TisNormal);

  MainLikeForm dialog(0);
  const TRect before = dialog.form.BoundsRect();
  // The dialog has no maximise button, so a double click on its caption changes neither its state
  // nor its bounds.
  tarvo::platform::sendDoubleClick(dialog.window(), {300, 15});
  EXPECT_EQ(dialog.form.FormState(), TFormState::TisNormal);
  EXPECT_EQ(dialog.form.BoundsRect(), before);
}

TEST(FormState, MinimiseButtonClosesADialog) {
  MainLikeForm main;
  MainLikeForm dialog(TbiMinimize);
  // The first form created is the main form, which makes the second one a dialog.
  ASSERT_EQ(TDDUIForm::MainForm(), &main.form);
  int closed = 0;
  dialog.form.OnClose = [&](TDDUIForm *) { ++closed; };
  TDFButton *min = dialog.form.Button("BtnMin");
  ASSERT_NE(min, nullptr);
  const Point p{min->Left() + 5, min->Top() + 5};
  // The pointer is moved over the button first, as a real click would, before it is pressed and
  // released there.
  tarvo::platform::sendMouseMove(dialog.window(), p);
  tarvo::platform::sendMousePress(dialog.window(), p);
  tarvo::platform::sendMouseRelease(dialog.window(), p);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(dialog.window().isVisible());
}

TEST(FormState, MainFormCloseAsksFirst) {
  MainLikeForm main;
  bool allow = false;
  int asked = 0;
  // Close asks this handler each time, and the window stays open while canClose is false.
  main.form.OnDduiCloseQuery = [&](TDDUIForm *, bool &canClose) {
    ++asked;
    canClose = allow;
  };
  main.form.Close();
  EXPECT_TRUE(main.window().isVisible());
  allow = true;
  main.form.Close();
  EXPECT_FALSE(main.window().isVisible());
  EXPECT_EQ(asked, 2);
}

TEST(FormPointer, LogoClickFiresOnlyWhenReleasedOverTheLogo) {
  MainLikeForm f;
  f.form.ImgLogo = SolidRgba(20, 20, {9, 9, 9, 255});
  f.form.RedrawAll();
  const TRect logo = f.form.LogoRect();
  // The logo is 20 square, placed 4 pixels in from the band and centred in the 30-high caption.
  EXPECT_EQ(logo, (TRect{10, 11, 30, 31})); // 6 + 4, 6 + (30 - 20) / 2
  int clicks = 0;
  f.form.OnLogoClick = [&](TDDUIForm *) { ++clicks; };
  const Point on{15, 15}, off{200, 300};
  tarvo::platform::sendMouseMove(f.window(), on);
  tarvo::platform::sendMousePress(f.window(), on);
  // modLeftButton marks the button as held, so this move is a drag away from the logo before
  // release.
  tarvo::platform::sendMouseMove(f.window(), off, tarvo::platform::modLeftButton);
  tarvo::platform::sendMouseRelease(f.window(), off);
  EXPECT_EQ(clicks, 0);
  tarvo::platform::sendMouseMove(f.window(), on);
  tarvo::platform::sendMousePress(f.window(), on);
  tarvo::platform::sendMouseRelease(f.window(), on);
  EXPECT_EQ(clicks, 1);
}

TEST(FormPointer, HoverPushesOnlyTheControlsRectangle) {
  MainLikeForm f;
  auto *box = new Box(&f.form);
  box->SetBounds(100, 100, 40, 20);
  f.form.RedrawAll();
  // Calling recordPushes again starts a fresh record, so the second check sees only the push made
  // on leaving.
  f.window().recordPushes(true);
  tarvo::platform::sendMouseMove(f.window(), {110, 105});
  ASSERT_TRUE(box->Hovered());
  // Only the box's rectangle is pushed, as left, top, right, bottom from SetBounds(100, 100, 40,
  // 20), and it is not a full push.
  EXPECT_EQ(f.window().pushes(), (std::vector<Window::Push>{{{100, 100, 140, 120}, false}}));
  EXPECT_EQ(f.form.Surface().Pixel(100, 100), Green());
  f.window().recordPushes(true);
  tarvo::platform::sendMouseMove(f.window(), {300, 300});
  EXPECT_FALSE(box->Hovered());
  EXPECT_EQ(f.window().pushes(), (std::vector<Window::Push>{{{100, 100, 140, 120}, false}}));
  EXPECT_EQ(f.form.Surface().Pixel(100, 100), Red());
}

TEST(FormPointer, CaptionButtonStatesFollowPressDragAndRelease) {
  MainLikeForm f;
  TDFButton *close = f.form.Button("BtnClose");
  int closed = 0;
  f.form.OnClose = [&](TDDUIForm *) { ++closed; };
  f.form.OnDduiCloseQuery = [](TDDUIForm *, bool &canClose) { canClose = false; };
  const Point on{850, 10}, off{500, 300};
  // (840, 10) lies inside the close button (833..873, 6..25), so it shows the current strip frame.
  auto pixel = [&] { return f.form.Surface().Pixel(840, 10); };
  f.form.BtnCloseHint = "Close";
  // SetHints hands BtnCloseHint to the close button, and the window shows it while the pointer is
  // over the button.
  f.form.SetHints();
  tarvo::platform::sendMouseMove(f.window(), on);
  EXPECT_EQ(pixel(), Green()); // over
  EXPECT_EQ(f.window().hintText(), "Close");
  tarvo::platform::sendMousePress(f.window(), on);
  // The blue third frame is the down state.
  EXPECT_EQ(pixel(), Argb(255, 0, 0, 255)); // down
  tarvo::platform::sendMouseMove(f.window(), off, tarvo::platform::modLeftButton);
  EXPECT_TRUE(close->Pressed());
  EXPECT_EQ(pixel(), Argb(255, 0, 0, 255)) << "pressed wins while the pointer is away";
  tarvo::platform::sendMouseRelease(f.window(), off);
  // After release away from the button, it falls back to the red normal frame.
  EXPECT_EQ(pixel(), Red());
  EXPECT_EQ(closed, 0) << "released outside: no click";
}

TEST(FormPointer, ResizeZonesSetCursorsAndStepWithinConstraints) {
  MainLikeForm f;
  // The left zone covers x up to 10 and ends at 11.
  EXPECT_EQ(f.form.ZoneAt(10, 300), TResizeZone::TrzLeft);
  EXPECT_EQ(f.form.ZoneAt(11, 300), TResizeZone::TrzNone);
  // The corner zone starts 10 pixels in from the right and bottom edges: 880 - 10 = 870 and 561 -
  // 10 = 551.
  EXPECT_EQ(f.form.ZoneAt(870, 551), TResizeZone::TrzBottomRight);
  EXPECT_EQ(f.form.ZoneAt(869, 551), TResizeZone::TrzBottom);
  EXPECT_EQ(f.form.ZoneAt(300, 3), TResizeZone::TrzTop);
  tarvo::platform::sendMouseMove(f.window(), {3, 300});
  EXPECT_EQ(f.form.CurrentCursor(), tarvo::platform::CursorShape::SizeHor);
  tarvo::platform::sendMouseMove(f.window(), {2, 2});
  EXPECT_EQ(f.form.CurrentCursor(), tarvo::platform::CursorShape::SizeFDiag);

  f.form.Constraints.MinWidth = 700;
  f.form.Constraints.MaxWidth = 2000;               // the test screen is narrower than the window
  // In this test the width comes out as the x argument plus the 6-pixel band, so 800 gives 806,
  // and the surface is resized to match.
  f.form.ResizeStep(TResizeZone::TrzRight, 800, 0); // width = 806
  EXPECT_EQ(f.form.Width(), 806);
  EXPECT_EQ(f.form.Surface().Width(), 806);
  f.form.ResizeStep(TResizeZone::TrzRight, 600, 0); // 606 is below the minimum: skipped
  EXPECT_EQ(f.form.Width(), 806);
  const int right = f.form.BoundsRect().right;
  // The left edge moves by 26 - 6 = 20, from 40 to 60, so the width becomes 786.
  f.form.ResizeStep(TResizeZone::TrzLeft, 26, 0); // left edge moves by 20, right edge stays
  EXPECT_EQ(f.form.Left(), 60);
  EXPECT_EQ(f.form.BoundsRect().right, right);
  // The close button's left is 786 - 6 - 41 = 739; the +4 and -4 cancel.
  EXPECT_EQ(f.form.Button("BtnClose")->Left(), 786 + 4 - 6 - 4 - 41);
}

TEST(FormPointer, TopEdgeNeverGoesBelowTheWorkAreaLimit) {
  MainLikeForm f;
  const TRect work = tarvo::platform::workArea();
  // The top is put 200 above the bottom of the work area, so the step below would push it past the
  // limit.
  f.form.SetBounds(40, work.height() - 200, 880, 561);
  f.form.ResizeStep(TResizeZone::TrzTop, 300, 500); // asks for a top 494 pixels lower
  EXPECT_LE(f.form.Top(), work.height() - 20);
  // The clamped top must satisfy both the 20-pixel and the band-plus-2 bounds.
  EXPECT_LE(f.form.Top(), work.height() - 6 - 2);
}

TEST(FormProtocol, HiddenControlIsErasedAndShownAgain) {
  MainLikeForm f;
  auto *box = new Box(&f.form);
  box->SetBounds(200, 200, 10, 10);
  f.form.RedrawAll();
  EXPECT_EQ(f.form.Surface().Pixel(205, 205), Red());
  f.window().recordPushes(true);
  box->SetVisible(false);
  // Hiding the box erases it to the skin face beneath and pushes only the box's rectangle.
  EXPECT_EQ(f.form.Surface().Pixel(205, 205), Argb(255, 20, 60, 160));
  EXPECT_EQ(f.window().pushes(), (std::vector<Window::Push>{{{200, 200, 210, 210}, false}}));
  box->SetVisible(true);
  EXPECT_EQ(f.form.Surface().Pixel(205, 205), Red());
}

TEST(FormProtocol, BatchAndLockSuppressPushes) {
  MainLikeForm f;
  auto *box = new Box(&f.form);
  box->SetBounds(200, 200, 10, 10);
  f.form.RedrawAll();
  f.window().recordPushes(true);
  // Changes made between BeginBatch and EndBatch push nothing, and neither does a redraw under the
  // global lock.
  f.form.BeginBatch();
  box->SetVisible(false);
  f.form.EndBatch();
  f.form.SetGlobalLock(true);
  f.form.RedrawAll();
  f.form.SetGlobalLock(false);
  EXPECT_TRUE(f.window().pushes().empty());
  f.form.RedrawAll();
  ASSERT_EQ(f.window().pushes().size(), 1u);
  // Once the lock is lifted, RedrawAll sends one push marked full.
  EXPECT_TRUE(f.window().pushes()[0].full);
}

TEST(FormProtocol, NestedControlsDrawAtTheirSurfacePosition) {
  MainLikeForm f;
  auto *panel = new TDduiParentControl(&f.form);
  panel->SetBounds(100, 100, 200, 100);
  auto *box = new Box(panel);
  box->SetBounds(10, 20, 5, 5);
  f.form.RedrawAll();
  // The cached rectangle is in surface coordinates: the panel's origin 100, 100 plus the box's
  // offset 10, 20.
  EXPECT_EQ(box->CachedRect(), (TRect{110, 120, 115, 125}));
  EXPECT_EQ(box->TopLayer(), &f.form);
  EXPECT_EQ(f.form.Surface().Pixel(112, 122), Red());
  f.window().recordPushes(true);
  panel->SetVisible(false);
  EXPECT_EQ(f.form.Surface().Pixel(112, 122), Argb(255, 20, 60, 160));
  // Hiding the parent erases its whole area, and the last push is the panel's rectangle.
  EXPECT_EQ(f.window().pushes().back().rect, (TRect{100, 100, 300, 200}));
}

TEST(FormProtocol, FormRefusesAParent) {
  TDDUIForm a, b;
  try {
    b.SetParent(&a);
    FAIL() << "no error";
  } catch (const std::logic_error &e) {
    // The message is compared character for character with what SetParent throws.
    EXPECT_STREQ(e.what(), "A Paretn control must TForm");
  }
}

namespace {

// A focusable windowed control that records keys, typed text and dropped files.
class KeyBox : public TDduiParentControl {
public:
  // TabStop puts the control in the form's focus chain.
  explicit KeyBox(TDduiControl *parent) : TDduiParentControl(parent) { TabStop = true; }
  std::vector<std::string> log;
  bool KeyDown(int key, TShiftState) override {
    log.push_back("down " + std::to_string(key));
    // Only Tab and A return false; the test below still sees Tab move focus and A's text arrive.
    return key != tarvo::platform::keyTab && key != tarvo::platform::keyA;
  }
  bool KeyPress(const std::string &text) override {
    log.push_back("text " + text);
    return true;
  }
  void FocusChanged(bool focused) override { log.push_back(focused ? "focus" : "blur"); }
};

} // namespace

TEST(FormKeys, PressFocusesTabCyclesAndTextReachesTheFocusedControl) {
  MainLikeForm f;
  auto *first = new KeyBox(&f.form);
  first->SetBounds(100, 100, 50, 20);
  auto *disabled = new KeyBox(&f.form);
  disabled->SetBounds(100, 130, 50, 20);
  disabled->SetEnabled(false);
  auto *second = new KeyBox(&f.form);
  second->SetBounds(100, 160, 50, 20);
  // The press lands inside the second box, at y 160..180, which gives it focus.
  tarvo::platform::sendMousePress(f.window(), {110, 165});
  tarvo::platform::sendMouseRelease(f.window(), {110, 165});
  EXPECT_EQ(f.form.FocusedControl(), second);
  tarvo::platform::sendKey(f.window(), tarvo::platform::keyA, tarvo::platform::modShift, "A");
  // keyA is 65, and focus is logged before the key-down, which comes before the typed text.
  EXPECT_EQ(second->log, (std::vector<std::string>{"focus", "down 65", "text A"}));
  tarvo::platform::sendKey(f.window(), tarvo::platform::keyTab, 0, "\t");
  // Tab from the last box wraps to the first and passes over the disabled one.
  EXPECT_EQ(f.form.FocusedControl(), first) << "Tab skips the disabled control and wraps";
  tarvo::platform::sendKey(f.window(), tarvo::platform::keyTab, tarvo::platform::modShift, "");
  EXPECT_EQ(f.form.FocusedControl(), second);
  // The disabled box never receives focus, keys or text.
  EXPECT_TRUE(disabled->log.empty());
}

// Controls whose tops differ by a few pixels still count as one row; a tall control is ordered by
// its top, ahead of the column beside it.
TEST(FormKeys, TabVisitsRowsTopToBottomEachLeftToRightWhateverTheirTops) {
  struct Place {
    int left, top, width, height;
  };
  struct Layout {
    const char *what;
    std::vector<Place> places; // in the order Tab must visit them
  } layouts[] = {
      // A box and buttons of different heights centred on one line, as a tool bar has them.
      {"one bar",
       {{88, 113, 220, 24}, {314, 111, 28, 28}, {346, 111, 28, 28}, {700, 109, 146, 32}}},
      {"two bars",
       {{88, 113, 220, 24}, {700, 109, 146, 32}, {88, 163, 220, 24}, {314, 159, 28, 32}}},
      // A tall list beside a column of buttons: the list, then the column from the top.
      {"list and column", {{100, 100, 200, 300}, {320, 100, 60, 25}, {320, 130, 60, 25}}},
  };
  for (const Layout &layout : layouts) {
    MainLikeForm f;
    // Made last first, so that the order of creation cannot pass for the reading order.
    std::vector<TDduiControl *> boxes(layout.places.size());
    // Counting down with i-- > 0 stops cleanly at zero even though the index is unsigned.
    for (std::size_t i = boxes.size(); i-- > 0;) {
      const Place &p = layout.places[i];
      boxes[i] = new KeyBox(&f.form);
      boxes[i]->SetBounds(p.left, p.top, p.width, p.height);
    }
    EXPECT_EQ(f.form.FocusChain(), boxes) << layout.what;
    for (TDduiControl *expected : boxes) {
      tarvo::platform::sendKey(f.window(), tarvo::platform::keyTab, 0, "\t");
      EXPECT_EQ(f.form.FocusedControl(), expected) << layout.what;
    }
    // After the forward loop, focus is on the last box, so Shift+Tab starts from the second to
    // last.
    for (auto it = boxes.rbegin() + 1; it != boxes.rend(); ++it) {
      tarvo::platform::sendKey(f.window(), tarvo::platform::keyTab, tarvo::platform::modShift, "");
      EXPECT_EQ(f.form.FocusedControl(), *it) << layout.what << ", backwards";
    }
  }
}

TEST(FormModal, ShowModalReturnsTheResultWhenClosed) {
  MainLikeForm main;
  MainLikeForm dialog(0);
  // The timer sets the result and closes the dialog from inside ShowModal's loop.
  tarvo::platform::Timer closer([&] {
    dialog.form.ModalResult = 6;
    dialog.form.Close();
  });
  closer.start(10, true);
  bool mainBlocked = false;
  // This runs while the modal loop is active, which is when the main window's blocked state is
  // checked.
  tarvo::platform::postCall([&] { mainBlocked = main.window().isBlocked(); });
  // ShowModal returns the ModalResult set before Close.
  EXPECT_EQ(dialog.form.ShowModal(), 6);
  EXPECT_FALSE(dialog.window().isVisible());
  EXPECT_TRUE(mainBlocked) << "the other window takes no input while the dialog waits";
  // Once the dialog closes, the main window takes input again.
  EXPECT_FALSE(main.window().isBlocked());
}

TEST(FormModal, EscapeClosesADialogAsItsCloseButtonDoesAndOnlyADialog) {
  MainLikeForm main;
  MainLikeForm dialog(0);
  int closes = 0;
  dialog.form.OnClose = [&closes](auto *) { ++closes; };
  // The posted Escape is delivered from inside the modal loop started below.
  tarvo::platform::postCall(
      [&] { tarvo::platform::sendKey(dialog.window(), tarvo::platform::keyEscape, 0, ""); });
  tarvo::platform::Timer guard([&] {
    dialog.form.ModalResult = 99;
    dialog.form.Close();
  });
  guard.start(3000, true); // ends the loop should Escape not
  // Escape leaves ModalResult at 0, as the close button does, and fires OnClose once.
  EXPECT_EQ(dialog.form.ShowModal(), 0) << "as the close button leaves it";
  EXPECT_EQ(closes, 1);

  // Escape to a window that is not modal does not close it.
  tarvo::platform::sendKey(main.window(), tarvo::platform::keyEscape, 0, "");
  EXPECT_TRUE(main.window().isVisible()) << "a window that is not modal stays";
}

TEST(FormProtocol, TopLayerControlsRepaintOverAPushedRectangle) {
  MainLikeForm f;
  auto *overlay = new TDduiParentControl(&f.form);
  overlay->DrawsOnTopLayer = true;
  // The overlay covers 90..190, which includes the box's rectangle, so a repaint of the box
  // crosses it.
  overlay->SetBounds(90, 90, 100, 100);
  auto *box = new Box(&f.form);
  box->SetBounds(100, 100, 10, 10);
  f.form.RedrawAll();
  std::vector<TDduiControl *> painted;
  f.form.OnTopLayerControlPaint = [&](TDduiControl *c, TDduiSurface &) { painted.push_back(c); };
  tarvo::platform::sendMouseMove(f.window(), {105, 105});
  // Only the top-layer overlay goes through the paint hook when the box's hover rectangle is
  // pushed.
  EXPECT_EQ(painted, (std::vector<TDduiControl *>{overlay}));
  // Once this handler sets allow to false, leaving the box pushes its rectangle without repainting
  // the overlay.
  f.form.OnAllowUpdateTopLayer = [](TDduiControl *, bool &allow) { allow = false; };
  tarvo::platform::sendMouseMove(f.window(), {400, 400});
  EXPECT_EQ(painted.size(), 1u);
}

TEST(FormPointer, DraggingTheCaptionMovesTheWindowAndTheBodyOnlyWithCanMoveAny) {
  MainLikeForm f;
  const TRect before = f.form.BoundsRect();
  tarvo::platform::sendMouseMove(f.window(), {300, 15});
  tarvo::platform::sendMousePress(f.window(), {300, 15});
  tarvo::platform::sendMouseMove(f.window(), {310, 20}, tarvo::platform::modLeftButton);
  tarvo::platform::sendMouseMove(f.window(), {360, 45}, tarvo::platform::modLeftButton);
  tarvo::platform::sendMouseRelease(f.window(), {360, 45});
  // The shift of 50, 25 is measured from the first held move at 310, 20, not from the press at
  // 300, 15.
  EXPECT_EQ(f.window().geometry(), before.translated(50, 25));
  EXPECT_EQ(f.form.BoundsRect(), before.translated(50, 25));

  const TRect moved = f.form.BoundsRect();
  tarvo::platform::sendMouseMove(f.window(), {300, 300});
  tarvo::platform::sendMousePress(f.window(), {300, 300});
  tarvo::platform::sendMouseMove(f.window(), {320, 320}, tarvo::platform::modLeftButton);
  tarvo::platform::sendMouseRelease(f.window(), {320, 320});
  // A drag on the body at 300, 300 leaves the form where the caption drag put it.
  EXPECT_EQ(f.form.BoundsRect(), moved) << "without CanMoveAny only the caption bar moves it";
}
