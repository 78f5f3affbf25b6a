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

} // namespace
} // namespace tarvo::app
