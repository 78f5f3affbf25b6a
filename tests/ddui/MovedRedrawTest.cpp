// A control moved or resized after it was drawn: its old place shows what lay under it again,
// and the new place's background is what lies there now, also for its later redraws.
#include "ControlFixtures.h"
#include "Controls/DDUI/DDUIImageControl.h"
#include "Controls/DDUI/DDUIPanel.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tarvo::ddui;
using namespace tarvo::ddui::test;

namespace {

// The right half of the form is covered by a blue backdrop.
const TRect kBackdrop{200, 0, 400, 300};
constexpr std::uint32_t kBlue = 0xFF2050C0;
constexpr std::uint32_t kRed = 0xFFC00000;

// A frame of red bands (left, right, top) around a transparent middle, so that the background
// under the control shows through it.
bool IsBand(int x, int y) {
  return x < 10 || x >= 90 || y < 6;
}
TPngImage BandPicture() {
  return MakePng(100, 60, [](int x, int y) {
    return IsBand(x, y) ? Rgba{0xC0, 0, 0, 255} : Rgba{0, 0, 0, 0};
  });
}

struct Change {
  const char *name;
  bool windowed; // the picture lies in a panel that draws nothing itself
  TRect from, to;
};

const Change kChanges[] = {
    {"moved onto the backdrop", false, TRect::fromSize(40, 60, 100, 60),
     TRect::fromSize(240, 80, 100, 60)},
    {"moved off the backdrop", false, TRect::fromSize(250, 100, 100, 60),
     TRect::fromSize(60, 110, 100, 60)},
    {"moved by a few pixels", false, TRect::fromSize(150, 60, 100, 60),
     TRect::fromSize(156, 64, 100, 60)},
    {"shrunk off the backdrop", false, TRect::fromSize(150, 60, 100, 60),
     TRect::fromSize(150, 60, 40, 60)},
    {"grown onto the backdrop", false, TRect::fromSize(150, 60, 40, 60),
     TRect::fromSize(150, 60, 100, 60)},
    {"a panel moved onto the backdrop", true, TRect::fromSize(40, 60, 100, 60),
     TRect::fromSize(240, 80, 100, 60)},
};

struct MovedCase : ShownForm {
  TDduiControl *moved = nullptr;
  explicit MovedCase(const Change &change) {
    auto *backdrop = new TDDUIImage(&form);
    backdrop->SetBounds(kBackdrop.left, kBackdrop.top, kBackdrop.width(), kBackdrop.height());
    backdrop->SetPicture(SolidRgba(kBackdrop.width(), kBackdrop.height(), {0x20, 0x50, 0xC0, 255}));
    TDduiControl *parent = &form;
    if (change.windowed) {
      auto *panel = new TDDUIPanel(&form);
      panel->SetAlpha(0);
      parent = moved = panel;
    }
    auto *picture = new TDDUIImage(parent);
    picture->SetPicture(BandPicture());
    if (!moved)
      moved = picture;
    moved->SetBounds(change.from.left, change.from.top, change.from.width(), change.from.height());
    if (change.windowed)
      picture->SetBounds(0, 0, change.from.width(), change.from.height());
    form.RedrawAll();
  }

  // The first pixel (in reading order) that differs from the picture at place over the face and
  // the backdrop; empty when there is none.
  std::string FirstWrongPixel(const TRect &place) {
    for (int y = 0; y < form.Height(); ++y)
      for (int x = 0; x < form.Width(); ++x) {
        std::uint32_t want = kBackdrop.contains({x, y}) ? kBlue : kFace;
        if (place.contains({x, y}) && IsBand(x - place.left, y - place.top))
          want = kRed;
        if (form.Surface().Pixel(x, y) != want)
          return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
      }
    return {};
  }
};

TEST(MovedRedraw, TheOldPlaceIsUncoveredAndTheNewPlaceShowsWhatLiesThereNow) {
  for (const Change &change : kChanges) {
    SCOPED_TRACE(change.name);
    MovedCase c(change);
    ASSERT_EQ(c.FirstWrongPixel(change.from), "");

    c.takePushes();
    c.moved->SetBounds(change.to.left, change.to.top, change.to.width(), change.to.height());
    EXPECT_EQ(c.FirstWrongPixel(change.to), "");
    EXPECT_EQ(c.takePushes(), (std::vector<TRect>{change.from, change.to}));

    // A redraw of its own (a hover, a caret's blink) restores the background of the new place.
    c.moved->Invalidate();
    EXPECT_EQ(c.FirstWrongPixel(change.to), "") << "a stale background after a redraw";
  }
}

TEST(MovedRedraw, MovesUnderTheLockWaitForTheWholeRedraw) {
  MovedCase c(kChanges[0]);
  const TRect to = kChanges[0].to;
  c.takePushes();
  c.form.SetGlobalLock(true);
  c.moved->SetBounds(to.left, to.top, to.width(), to.height());
  EXPECT_EQ(c.FirstWrongPixel(kChanges[0].from), "") << "nothing drawn while locked";
  c.form.SetGlobalLock(false);
  EXPECT_EQ(c.takePushes(), std::vector<TRect>{});
  c.form.RedrawAll();
  EXPECT_EQ(c.FirstWrongPixel(to), "");
  c.moved->Invalidate();
  EXPECT_EQ(c.FirstWrongPixel(to), "");
}

} // namespace
