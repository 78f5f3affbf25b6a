// Labels, colour labels, images, panels, animators, progress bars and the threaded timer.
#include "ControlFixtures.h"
#include "Controls/DDUI/DDUIAnimator.h"
#include "Controls/DDUI/DDUIButtonFace.h"
#include "Controls/DDUI/DDUIColorLabel.h"
#include "Controls/DDUI/DDUIImageControl.h"
#include "Controls/DDUI/DDUILabel.h"
#include "Controls/DDUI/DDUIPanel.h"
#include "Controls/DDUI/DDUIProgress.h"
#include "Controls/DDUI/TarvoTimer.h"

#include "platform/Application.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

using namespace tarvo::ddui;
using namespace tarvo::ddui::test;
using namespace tarvo::platform;

namespace {

// Pixels of the rectangle that differ from the form's face.
int Inked(const ShownForm &f, const TRect &r) {
  // Counts every pixel of the half-open rectangle (right and bottom excluded) that is not the face
  // colour. It returns a count rather than a flag so that callers can compare amounts of ink, as
  // the glow check does.
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      n += f.form.Surface().Pixel(x, y) != ShownForm::kFace;
  return n;
}

} // namespace

TEST(Label, NarrowLabelEllipsisAndHintRestoredWhenItFits) {
  ShownForm f;
  auto *label = new TDDUILabel(&f.form);
  label->SetBounds(10, 10, 60, 20);
  label->Hint = "own hint";
  label->SetCaption("A caption far wider than sixty pixels");
  EXPECT_TRUE(label->CaptionTruncated());
  // While the caption is cut, the Hint is replaced by the whole caption. The hint set earlier
  // comes back once a caption fits again.
  EXPECT_EQ(label->Hint, "A caption far wider than sixty pixels");
  // The label covers columns 10 to 69, so 68 and 69 are its last two columns. Finding no ink there
  // shows the truncated text ends two pixels short of the right edge.
  EXPECT_EQ(Inked(f, {68, 10, 70, 30}), 0) << "text stops 2 pixels short of the edge";
  label->SetCaption("Short");
  EXPECT_FALSE(label->CaptionTruncated());
  EXPECT_EQ(label->Hint, "own hint");
  // Word-wrapped text is not truncated; it takes more lines.
  label->WordBreak = true;
  // The height grows to 60 so that a second line has room. Rows 35 to 59 lie below the first
  // line's band.
  label->SetBounds(10, 10, 60, 60);
  label->SetCaption("Several words wrapped onto lines");
  EXPECT_FALSE(label->CaptionTruncated());
  EXPECT_GT(Inked(f, {10, 35, 70, 60}), 0) << "a second line";
}

TEST(Label, FontsFollowTheStateAndAGlowWidensTheInk) {
  ShownForm f;
  auto *label = new TDDUILabel(&f.form);
  label->SetBounds(10, 10, 120, 24);
  label->FontOver.color = 0x0000FF;
  label->SetCaption("Hover me");
  // Addresses are compared, so the check is that the label hands back one of its own font members
  // and not an equal copy.
  EXPECT_EQ(&label->CurrentFont(), &label->Font);
  // The pointer at (20, 20) lies inside the label (10 to 129, 10 to 33), so the over font applies.
  f.move(20, 20);
  EXPECT_EQ(&label->CurrentFont(), &label->FontOver);
  // With mouse-over support off, the normal font returns even though the pointer is still over the
  // label.
  label->SetSupportMouseOverDown(false);
  EXPECT_EQ(&label->CurrentFont(), &label->Font);
  label->SetEnabled(false);
  EXPECT_EQ(&label->CurrentFont(), &label->FontDisable);
  label->SetEnabled(true);
  // The plain ink is measured with the label enabled again and no glow set, as the baseline for
  // the glow check.
  const int plain = Inked(f, label->CachedRect());
  label->BlurColor = 0x00FFFF;
  label->Invalidate();
  // The glow must add more than 20 inked pixels around the text within the same cached rectangle.
  EXPECT_GT(Inked(f, label->CachedRect()), plain + 20);
}

// A label made a tab stop is a link: the focus rings its text, whatever the alignment, without
// touching a pixel of it or leaving the label; Space and Enter click it.
TEST(Label, ALinkRingsItsTextWhenFocusedAndSpaceOrEnterClicksIt) {
  // Each alignment gets a fresh form, so focus and pixels from the previous pass carry nothing
  // over.
  for (const TAlignment alignment :
       {TAlignment::taLeftJustify, TAlignment::taRightJustify, TAlignment::taCenter}) {
    ShownForm f;
    auto *link = new TDDUILabel(&f.form);
    link->SetBounds(10, 10, 120, 20);
    link->Alignment = alignment;
    link->TabStop = true;
    link->SetCaption("Like It");
    int clicks = 0;
    link->Onclick = [&](TDduiControl *) { ++clicks; };
    const TRect r = link->CachedRect();
    const TRect around{0, 0, 200, 50};
    // The 200 x 50 area covers the label (10 to 129, 10 to 29) and a margin around it. It is
    // captured before focus so that text pixels can be told from face pixels afterwards.
    std::vector<std::uint32_t> text;
    for (int y = around.top; y < around.bottom; ++y)
      for (int x = around.left; x < around.right; ++x)
        text.push_back(f.form.Surface().Pixel(x, y));
    // Tab reaches the label only because TabStop is set.
    f.key(keyTab);
    ASSERT_EQ(f.form.FocusedControl(), link);
    int ring = 0, ringOutside = 0, textChanged = 0;
    // i walks the area in the same row-major order the snapshot was filled, so text[i] is the
    // pixel at (x, y) before focus.
    for (int y = around.top, i = 0; y < around.bottom; ++y)
      for (int x = around.left; x < around.right; ++x, ++i) {
        const std::uint32_t now = f.form.Surface().Pixel(x, y);
        // Focus-coloured pixels inside the label's cached rectangle count as ring, and any outside
        // it as ring outside. A former text pixel that now has some other colour counts as changed
        // text.
        if (now == kFocusColour)
          ++(r.contains({x, y}) ? ring : ringOutside);
        else if (text[std::size_t(i)] != ShownForm::kFace && now != text[std::size_t(i)])
          ++textChanged;
        // The focus colour landing on a former text pixel also counts. Together the two checks
        // catch any change the ring makes to the text.
        if (now == kFocusColour && text[std::size_t(i)] != ShownForm::kFace)
          ++textChanged;
      }
    // More than 60 ring pixels ensures a real ring is drawn, not a few stray dots.
    EXPECT_GT(ring, 60) << int(alignment);
    EXPECT_EQ(ringOutside, 0) << int(alignment);
    EXPECT_EQ(textChanged, 0) << int(alignment) << ": the ring crosses the text";
    // Space and Enter each click once, giving two clicks in all.
    f.key(keySpace);
    f.key(keyReturn);
    EXPECT_EQ(clicks, 2);
  }
}

TEST(ColorLabel, RunsInTheirColoursWrapOrCutWithTheWholeTextAsHint) {
  ShownForm f;
  auto *label = new TDDUIColorLabel(&f.form);
  label->SetBounds(10, 10, 90, 60);
  TFontInfo red, blue;
  red.Color = RGBColor(255, 0, 0);
  blue.Color = RGBColor(0, 0, 255);
  blue.WholeRun = true;
  // Earlier pushes are drained so that only those made while updates are suspended are counted.
  f.takePushes();
  label->BeginUpdate();
  label->AddText("Ready: ", red);
  // The empty run is dropped, so two runs remain instead of three.
  label->AddText("", blue); // ignored
  label->AddText("three files", blue);
  EXPECT_TRUE(f.takePushes().empty()) << "no drawing while updates are suspended";
  label->EndUpdate();
  EXPECT_EQ(label->Runs().size(), 2u);
  // Text() is the runs' strings joined in the order they were added.
  EXPECT_EQ(label->Text(), "Ready: three files");
  int reddish = 0, bluish = 0;
  for (int y = 10; y < 70; ++y)
    for (int x = 10; x < 100; ++x) {
      const std::uint32_t p = f.form.Surface().Pixel(x, y);
      // Surface pixels are 0xAARRGGBB, so bits 16 to 23 hold red and bits 0 to 7 hold blue.
      const int r = (p >> 16) & 0xFF, b = p & 0xFF;
      // The loose thresholds let anti-aliased text count. A pixel is reddish with red above 200
      // and blue below 120, and bluish the other way round.
      reddish += r > 200 && b < 120;
      bluish += b > 200 && r < 120;
    }
  EXPECT_GT(reddish, 5);
  EXPECT_GT(bluish, 5);
  // Without word breaks the line is cut and the hint holds it all; with them it wraps.
  EXPECT_TRUE(label->Cut());
  // At 90 wide the whole text does not fit on one line, so it is cut and the Hint holds all of it.
  EXPECT_EQ(label->Hint, "Ready: three files");
  label->WordBreak = true;
  label->Invalidate();
  EXPECT_FALSE(label->Cut());
  // Wrapped onto two lines, nothing is hidden, so the Hint is cleared.
  EXPECT_EQ(label->LineCount(), 2);
  EXPECT_EQ(label->Hint, "");
}

TEST(ImageControl, SourceByPrecedenceAlignedAndAlphaForOpaquePictures) {
  ShownForm f;
  TDDUIImageList list;
  list.ImgWidth = list.ImgHeight = 8;
  list.Add(StripOf(2, 8, 8));
  auto *image = new TDDUIImage(&f.form);
  image->SetBounds(10, 10, 40, 40);
  image->ImgList = &list;
  image->AutoImageSize = true;
  // AutoImageSize makes the control take the item's 8 x 8 size. (12, 12) lies inside that area (10
  // to 17), so it must show item 1's colour.
  image->SetImageIndex(1);
  EXPECT_EQ(image->Width(), 8) << "takes the item's size";
  EXPECT_EQ(f.form.Surface().Pixel(12, 12), FrameArgb(1));
  // Index 5 is not an item of the list, so the index stays 1.
  image->SetImageIndex(5); // no such item: unchanged
  EXPECT_EQ(image->ImageIndex(), 1);
  // AutoImageSize shrank the control to 8 x 8, so the 40 x 40 bounds are set again.
  image->SetBounds(10, 10, 40, 40);
  image->SetPicture(SolidRgba(10, 10, {9, 9, 9, 255}));
  // A 10 x 10 picture centred in 40 x 40 starts 15 in, covering 25 to 34 on each axis. (25, 25) is
  // its top-left pixel, and (12, 12) is left as face.
  image->SetCenter(true);
  EXPECT_EQ(f.form.Surface().Pixel(25, 25), Argb(255, 9, 9, 9));
  EXPECT_EQ(f.form.Surface().Pixel(12, 12), ShownForm::kFace) << "centred: the corner is free";
  // Stretching fills the whole 40 x 40 control, so the corner now shows the picture.
  image->SetStretch(true);
  EXPECT_EQ(f.form.Surface().Pixel(12, 12), Argb(255, 9, 9, 9));
  // A picture without alpha of its own takes the control's.
  TPngImage opaque;
  // The picture is built as ctRGB, a colour type with no alpha channel of its own.
  opaque.Assign(4, 4, TPngColorType::ctRGB, std::vector<std::uint8_t>(64, 200));
  image->SetStretch(false);
  image->SetCenter(false);
  image->SetPicture(opaque);
  image->SetAlpha(100);
  // The top byte of the surface pixel is its alpha, taken from the control's alpha of 100.
  EXPECT_EQ(f.form.Surface().Pixel(11, 11) >> 24, 100u);
}

TEST(Panel, TransparentLeavesTheSurfaceAndASkinKeepsItsEnds) {
  ShownForm f;
  auto *panel = new TDDUIPanel(&f.form);
  panel->SetBounds(10, 10, 200, 50);
  panel->SetAlpha(0);
  EXPECT_EQ(Inked(f, panel->CachedRect()), 0);
  panel->SetAlpha(255);
  // (50, 30) lies inside the panel (10 to 209, 10 to 59). There the opaque panel shows ARGB
  // 0xFF0000FF, which is blue.
  EXPECT_EQ(f.form.Surface().Pixel(50, 30), 0xFF0000FFu) << "SurfaceColor 0xFF0000 is blue";
  // A 30-wide picture split at 5 and 25: five black columns at each end, white between.
  panel->ImgSplit = {5, 0, 25, 0};
  // The split at 5 and 25 keeps both 5-column ends at their size and stretches the middle 20
  // columns.
  panel->SetImgBack(MakePng(30, 10, [](int x, int) {
    return x < 5 || x >= 25 ? Rgba{0, 0, 0, 255} : Rgba{255, 255, 255, 255};
  }));
  // The panel spans columns 10 to 209. Its left end covers 10 to 14 and its right end 205 to 209,
  // so 14 and 205 are black, while 15 and 204 are white from the stretched middle.
  const TDduiSurface &s = f.form.Surface();
  EXPECT_EQ(s.Pixel(14, 30), 0xFF000000u);
  EXPECT_EQ(s.Pixel(15, 30), 0xFFFFFFFFu);
  EXPECT_EQ(s.Pixel(204, 30), 0xFFFFFFFFu);
  EXPECT_EQ(s.Pixel(205, 30), 0xFF000000u);
  // Children of the panel draw over it.
  auto *child = new TDDUILabel(panel);
  child->SetBounds(20, 10, 100, 20);
  child->SetCaption("on the panel");
  EXPECT_GT(Inked(f, child->CachedRect()), 0);
}

TEST(Animator, WithoutLoopStopsOnTheLastFrameAndCompletes) {
  ShownForm f;
  auto *ani = new TDDUIAnimator(&f.form);
  ani->SetBounds(10, 10, 1, 1);
  ani->Loop = false;
  // Three frames of 10 x 12 stacked.
  ani->SetImgAni(MakePng(10, 36, [](int, int y) { return FrameColour(y / 12); }), 3,
                 TSplitMode::SmVer);
  // In the 10 x 36 picture, y / 12 picks the frame: rows 0 to 11 are frame 0, 12 to 23 frame 1 and
  // 24 to 35 frame 2. The 1 x 1 bounds give way to one frame's 10 x 12.
  EXPECT_EQ(ani->Width(), 10);
  EXPECT_EQ(ani->Height(), 12);
  std::vector<int> seen;
  ani->OnAnimate = [&](int frame, int &) { seen.push_back(frame); };
  // Starting shows frame 0 without a call to OnAnimate. Only steps report frames, so seen begins
  // at 1.
  ani->SetStatus(TAniStatus::TaRuning);
  EXPECT_EQ(f.form.Surface().Pixel(12, 12), FrameArgb(0));
  ani->Step();
  ani->Step();
  EXPECT_EQ(f.form.Surface().Pixel(12, 12), FrameArgb(2));
  // Without Loop, the step past frame 2 completes the animator. It reports no frame 3 and keeps
  // frame 2 on screen.
  ani->Step(); // past the last frame
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
  EXPECT_EQ(ani->Status(), TAniStatus::TaComplete);
  EXPECT_EQ(f.form.Surface().Pixel(12, 12), FrameArgb(2)) << "the last frame";
  ani->ImgComplete = SolidRgba(10, 12, {1, 2, 3, 255});
  // Setting TaComplete again, now with ImgComplete assigned, draws that picture instead of the
  // last frame.
  ani->SetStatus(TAniStatus::TaComplete);
  EXPECT_EQ(f.form.Surface().Pixel(12, 12), Argb(255, 1, 2, 3));
  // With Loop the frames come round again.
  ani->Loop = true;
  ani->SetStatus(TAniStatus::TaRuning);
  // Three steps over three frames return to the starting frame. Reading 0 therefore also shows
  // that the restart began at frame 0.
  for (int i = 0; i < 3; ++i)
    ani->Step();
  EXPECT_EQ(ani->CurrentFrame(), 0);
}

TEST(Progress, PositionClampsFillsAndTurnsToWarningPastItsLevel) {
  ShownForm f;
  auto *bar = new TDDUIProgress(&f.form);
  bar->SetBounds(10, 10, 100, 10);
  bar->ImgBack = SolidRgba(10, 10, {220, 220, 220, 255});
  bar->ImgFront = SolidRgba(10, 10, {0, 200, 0, 255});
  bar->imgWarning = SolidRgba(10, 10, {200, 0, 0, 255});
  bar->WarningLevel = 80;
  // 150 lies above the range and is clamped to 100.
  bar->SetPosition(150);
  EXPECT_EQ(bar->Position(), 100);
  bar->SetPosition(40);
  // The 100-pixel bar gives 40 of 100 as 40 pixels. Column 49 (10 + 39) is the last filled one,
  // and column 50 shows the back picture.
  EXPECT_EQ(bar->FilledLength(40), 40);
  const TDduiSurface &s = f.form.Surface();
  EXPECT_EQ(s.Pixel(49, 15), Argb(255, 0, 200, 0));
  EXPECT_EQ(s.Pixel(50, 15), Argb(255, 220, 220, 220));
  bar->SetPosition(90);
  // 90 is past WarningLevel 80, so the fill uses the warning picture. Column 95 lies within the 90
  // filled columns (10 to 99).
  EXPECT_EQ(s.Pixel(95, 15), Argb(255, 200, 0, 0));
  bar->AheadPrecentStr = "Done ";
  // The text is the prefix, then the position, then a percent sign.
  EXPECT_EQ(bar->PercentText(), "Done 90%");
  bar->SetRange(50, 50);
  // With the minimum equal to the maximum, the range has no width and FilledLength returns 0.
  EXPECT_EQ(bar->FilledLength(50), 0) << "an empty range fills nothing";
}

namespace {

// Runs the event loop until done() holds or a generous bound passes; true when done.
bool LoopUntil(const std::function<bool()> &done, int boundMs = 5000) {
  ModalLoop loop;
  // done() is polled every 2 ms. Exit code 1 marks success, so exec tells a met condition from the
  // bound's exit code 0.
  Timer poll([&] {
    if (done())
      loop.exit(1);
  });
  // The bound timer ends the loop with 0 after boundMs, so a condition that never holds cannot
  // hang the test.
  Timer bound([&] { loop.exit(0); });
  poll.start(2);
  bound.start(boundMs, true);
  return loop.exec() == 1;
}

} // namespace

TEST(TarvoTimer, TicksOnTheMainThreadOnlyWhileEnabled) {
  TTarvoTimer timer;
  const auto mainThread = std::this_thread::get_id();
  int ticks = 0;
  bool onMain = true;
  timer.OnTimer = [&](TTarvoTimer *) {
    ++ticks;
    // onMain stays true only if every tick ran on the thread that runs the test.
    onMain = onMain && std::this_thread::get_id() == mainThread;
  };
  timer.SetInterval(5);
  timer.SetEnabled(true);
  ASSERT_TRUE(LoopUntil([&] { return ticks >= 3; }));
  EXPECT_TRUE(onMain);
  timer.SetEnabled(false);
  const int stopped = ticks;
  // 60 ms at a 5 ms interval is about twelve intervals. done never holds, so the loop simply
  // processes events until the bound ends it.
  LoopUntil([] { return false; }, 60); // a dozen intervals pass
  // One tick may already have been queued before the timer was disabled, so at most one more is
  // allowed.
  EXPECT_LE(ticks, stopped + 1) << "at most a tick already queued";
}

TEST(TarvoTimer, ChangingTheIntervalRestartsTheWait) {
  TTarvoTimer timer;
  int ticks = 0;
  timer.OnTimer = [&](TTarvoTimer *) { ++ticks; };
  timer.SetInterval(60000); // a minute: no tick in this test unless the wait restarts
  timer.SetEnabled(true);
  // With the minute-long wait still running, no tick would come before LoopUntil's 5-second bound.
  // A tick shows the new interval restarted the wait.
  timer.SetInterval(5);
  EXPECT_TRUE(LoopUntil([&] { return ticks >= 1; }));
}

TEST(TarvoTimer, ATickQueuedWhenTheTimerGoesIsDropped) {
  int ticks = 0;
  {
    TTarvoTimer timer;
    timer.OnTimer = [&](TTarvoTimer *) { ++ticks; };
    timer.SetInterval(1);
    timer.SetEnabled(true);
    // The sleep blocks the main thread, so queued ticks cannot be delivered before the timer is
    // destroyed at the closing brace.
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // ticks queue, none delivered
  }
  // Processing events after destruction delivers whatever was queued, and none of it may reach
  // OnTimer.
  Application::processEvents();
  EXPECT_EQ(ticks, 0);
}

// A control whose value changes with no pointer over it pushes exactly its own rectangle.
TEST(StatePushes, AChangedValuePushesOnlyTheControlsRectangle) {
  ShownForm f;
  auto *bar = new TDDUIProgress(&f.form);
  bar->ImgBack = SolidRgba(10, 10, {220, 220, 220, 255});
  bar->ImgFront = SolidRgba(10, 10, {0, 200, 0, 255});
  auto *ani = new TDDUIAnimator(&f.form);
  // The three 10 x 12 frames lie side by side, and x / 10 picks each frame's colour.
  ani->SetImgAni(MakePng(30, 12, [](int x, int) { return FrameColour(x / 10); }), 3);
  ani->SetStatus(TAniStatus::TaRuning);
  auto *label = new TDDUILabel(&f.form);
  label->SetCaption("before");
  auto *colour = new TDDUIColorLabel(&f.form);
  colour->AddText("before", {});
  struct Case {
    const char *what;
    TDduiControl *control;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"progress position", bar, [bar] { bar->SetPosition(60); }},
      {"animator frame", ani, [ani] { ani->Step(); }},
      {"label caption", label, [label] { label->SetCaption("after"); }},
      {"colour label text", colour, [colour] { colour->AddText(" after", {}); }},
  };
  // Each control is 12 high and placed 30 below the previous one, so no two rectangles overlap and
  // each push can be matched to one control.
  int y = 10;
  for (const Case &c : cases) {
    c.control->SetBounds(10, y, 100, 12);
    y += 30;
  }
  for (const Case &c : cases) {
    // Pushes left from setup or the previous case are drained, so only those caused by this change
    // are checked.
    f.takePushes();
    c.change();
    const std::vector<TRect> pushes = f.takePushes();
    EXPECT_FALSE(pushes.empty()) << c.what;
    // Every push must equal the changed control's rectangle exactly: nothing larger, and nothing
    // of a neighbour.
    for (const TRect &p : pushes)
      EXPECT_EQ(p, c.control->CachedRect()) << c.what;
  }
}
