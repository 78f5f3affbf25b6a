// The program on a 1280 x 800 screen at QT_SCALE_FACTOR 1.5 (this test program is built so):
// 853 x 533 logical pixels, less than the main window and the Convert Settings dialog are made
// for. Every window's caption and buttons must still be on the screen.
#include "app/FrmConfigSet.h"
#include "app/FrmWater.h"
#include "app/MainFooter.h"
#include "platform/Application.h"
#include "tests/app/MainWindowFixture.h"

#include <gtest/gtest.h>

namespace tarvo::app {
namespace {

using ddui::TRect;

// A control's rectangle on the screen.
TRect OnScreen(ddui::TDDUIForm &form, const ddui::TDduiControl *control) {
  const TRect window = form.Window().geometry();
  return control->CachedRect().translated(window.left, window.top);
}

bool Inside(const TRect &r, const TRect &area) {
  return r.left >= area.left && r.top >= area.top && r.right <= area.right &&
         r.bottom <= area.bottom;
}

// The visible face of a form on the screen, without its shadow band.
TRect Face(ddui::TDDUIForm &form) {
  const TRect g = form.Window().geometry();
  const ddui::TDduiPadding &band = form.OutAlphaBox;
  return {g.left + band.Left, g.top + band.Top, g.right - band.Right, g.bottom - band.Bottom};
}

class DenseScreenTest : public MainWindowTest {
protected:
  TRect work = platform::workArea();
};

TEST_F(DenseScreenTest, MainWindowShrinksToTheWorkAreaWithItsFooterOnScreen) {
  ASSERT_EQ(window->Form().DeviceScale(), 1.5);
  ASSERT_LT(work.height(), 549) << "the screen is smaller than the window's face";
  EXPECT_EQ(Face(window->Form()), work);
  TMainFooter &footer = window->Footer();
  for (const ddui::TDduiControl *c :
       std::initializer_list<const ddui::TDduiControl *>{footer.lblver, footer.lbllike})
    EXPECT_TRUE(Inside(OnScreen(window->Form(), c), work)) << c->Name;
}

TEST_F(DenseScreenTest, TallDialogKeepsItsCaptionAndButtonsOnScreenAndASmallOneIsCentred) {
  TFrmConfigSet settings(TARVO_APP_DIR "/skins", &window->Form(),
                         tasks::SizeConfig::load(TARVO_SOURCE_DIR "/resources/sizeconfig.txt"));
  settings.Form().Show();
  const TRect face = Face(settings.Form());
  ASSERT_GT(face.height(), work.height()) << "the dialog is taller than the screen";
  EXPECT_EQ(face.top, work.top) << "its caption at the top, where it can be taken";
  EXPECT_TRUE(Inside(OnScreen(settings.Form(), settings.btnok), work));
  EXPECT_TRUE(Inside(OnScreen(settings.Form(), settings.btncancel), work));
  EXPECT_EQ(settings.Form().Width(), 459 + 16) << "a fixed layout keeps its size";

  Tfrmwater water(TARVO_APP_DIR "/skins", &window->Form(), {});
  water.Form().Show();
  const TRect waterFace = Face(water.Form());
  EXPECT_TRUE(Inside(waterFace, work));
  const TRect owner = Face(window->Form());
  EXPECT_NEAR(waterFace.left + waterFace.width() / 2, owner.left + owner.width() / 2, 1);
  EXPECT_NEAR(waterFace.top + waterFace.height() / 2, owner.top + owner.height() / 2, 1);
}

// Adjacent columns and rows of a rectangle of device pixels that are exactly alike: what a
// picture scaled by repeating its pixels shows. A smoothly scaled picture of noise has none.
int RepeatedLines(const ddui::TDduiSurface &surface, const TRect &device) {
  auto same = [&](int x0, int y0, int dx, int dy, int length) {
    for (int i = 0; i < length; ++i)
      if (surface.Pixel(x0 + i * dy, y0 + i * dx) !=
          surface.Pixel(x0 + i * dy + dx, y0 + i * dx + dy))
        return false;
    return true;
  };
  int repeated = 0;
  for (int x = device.left; x + 1 < device.right; ++x)
    repeated += same(x, device.top, 1, 0, device.height());
  for (int y = device.top; y + 1 < device.bottom; ++y)
    repeated += same(device.left, y, 0, 1, device.width());
  return repeated;
}

// A thumbnail shown at 1.5 pixels per logical pixel is scaled smoothly, on the task list and in
// Convert Settings alike.
TEST_F(DenseScreenTest, ThumbnailsAreScaledSmoothly) {
  const std::string noise = dir.file("noise.mp4");
  ASSERT_EQ(test::runFfmpeg({"-f", "lavfi", "-i",
                             "nullsrc=s=160x120:r=25:d=1,geq=lum='random(1)*255':cb=128:cr=128",
                             "-c:v", "libx264", "-qp", "0", "-pix_fmt", "yuv420p", noise})
                .exitCode,
            0);
  window->SelectTab(pgConverting);
  window->AddFiles({noise}, 0);
  ASSERT_TRUE(serveUntil([&] { return !taskPage().Busy() && taskPage().Tasks.Count() == 1; }));
  TTaskItem &task = taskPage().Tasks.Task(0);
  ASSERT_FALSE(task.Thumbnail.empty());
  window->Form().RedrawAll();
  const ddui::TDduiSurface &page = window->Form().Surface();
  const TRect entry = taskPage().lvtask->Items(0)->ItemRect;
  const ddui::TPoint thumb = taskPage().lvtask->ToTopLayer({10, entry.top + 12});
  const TRect onPage = page.ToDevice(TRect::fromSize(thumb.x, thumb.y, 120, 68));
  ASSERT_EQ(onPage.width(), 180);
  EXPECT_LT(RepeatedLines(page, onPage), 5) << "task list";

  TFrmConfigSet settings(TARVO_APP_DIR "/skins", &window->Form(),
                         tasks::SizeConfig::load(TARVO_SOURCE_DIR "/resources/sizeconfig.txt"));
  settings.Load(task);
  settings.Form().Show();
  settings.Form().RedrawAll();
  const ddui::TDduiSurface &dialog = settings.Form().Surface();
  const TRect inDialog = dialog.ToDevice(settings.imgshot->CachedRect());
  ASSERT_EQ(inDialog.width(), 180);
  EXPECT_LT(RepeatedLines(dialog, inDialog), 5) << "Convert Settings";
}

} // namespace
} // namespace tarvo::app
