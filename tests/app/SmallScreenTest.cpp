// The main window on a 1280 x 800 screen at QT_SCALE_FACTOR 2 (this test program is built so):
// 640 x 400 logical pixels, less than the window is made for. It must fit, with every page laid
// out whole and every caption button and the Convert button on the screen.
#include "app/FrmFile.h"
#include "app/MainFooter.h"
#include "app/MainTabs.h"
#include "app/TaskBar.h"
#include "platform/Application.h"
#include "tests/app/MainWindowFixture.h"

#include <gtest/gtest.h>

namespace tarvo::app {
namespace {

using ddui::TDduiControl;
using ddui::TRect;

bool Inside(const TRect &r, const TRect &area) {
  return r.left >= area.left && r.top >= area.top && r.right <= area.right &&
         r.bottom <= area.bottom;
}

bool Overlap(const TRect &a, const TRect &b) {
  return !a.intersected(b).isEmpty();
}

// The visible face of a form on the screen, without its shadow band.
TRect Face(ddui::TDDUIForm &form) {
  const TRect g = form.Window().geometry();
  const ddui::TDduiPadding &band = form.OutAlphaBox;
  return {g.left + band.Left, g.top + band.Top, g.right - band.Right, g.bottom - band.Bottom};
}

// The shown children of a control lie inside area (window coordinates) and none over another.
void ExpectLaidOut(const TDduiControl &parent, const TRect &area) {
  std::vector<const TDduiControl *> shown;
  for (const TDduiControl *child : parent.Children())
    if (child->Visible() && child->Width() > 0 && child->Height() > 0)
      shown.push_back(child);
  ASSERT_FALSE(shown.empty()) << parent.Name;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    EXPECT_TRUE(Inside(shown[i]->CachedRect(), area)) << parent.Name << ": " << shown[i]->Name;
    for (std::size_t j = i + 1; j < shown.size(); ++j)
      EXPECT_FALSE(Overlap(shown[i]->CachedRect(), shown[j]->CachedRect()))
          << parent.Name << ": " << shown[i]->Name << " and " << shown[j]->Name;
  }
}

class SmallScreenTest : public MainWindowTest {
protected:
  TRect work = platform::workArea();
  ddui::TDDUIForm &form() { return window->Form(); }
  TRect onScreen(const TDduiControl *control) {
    const TRect window = form().Window().geometry();
    return control->CachedRect().translated(window.left, window.top);
  }
};

TEST_F(SmallScreenTest, TheWindowFillsTheScreenWithItsCaptionButtonsAndConvertOnIt) {
  ASSERT_EQ(form().DeviceScale(), 2.0);
  ASSERT_EQ(work.width(), 640);
  EXPECT_EQ(Face(form()), work);
  window->SelectTab(pgConverting);
  TTaskBar &bar = *taskPage().DDUIPanel1;
  for (const TDduiControl *c : std::initializer_list<const TDduiControl *>{
           form().Button("BtnMenu"), form().Button("BtnMin"), form().Button("BtnMax"),
           form().Button("BtnClose"), bar.BtnAction, bar.BtnStop, bar.btnadd, bar.EdtFolder,
           window->Footer().lbllike}) {
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(Inside(onScreen(c), work)) << c->Name;
  }
}

TEST_F(SmallScreenTest, EveryPageLaysOutWholeWithNothingOverAnything) {
  const ddui::TDduiPadding &band = form().OutAlphaBox;
  const TRect face{band.Left, band.Top, form().Width() - band.Right, form().Height() - band.Bottom};
  // The header: tabs, caption buttons and the page between them; the logo and a title shown
  // only where no tab is.
  ExpectLaidOut(form(), face);
  for (int page : {pgHome, pgConverting, pgFile}) {
    const TRect tab = window->Tabs().Button(page)->CachedRect();
    EXPECT_FALSE(Overlap(tab, form().LogoRect())) << page;
    EXPECT_FALSE(Overlap(tab, form().TitleRect())) << page;
  }
  window->SelectTab(pgHome);
  ExpectLaidOut(*window->Home(), window->Home()->CachedRect());
  window->SelectTab(pgConverting);
  ExpectLaidOut(taskPage(), taskPage().CachedRect());
  ExpectLaidOut(*taskPage().DDUIPanel1, taskPage().DDUIPanel1->CachedRect());
  window->SelectTab(pgFile);
  ExpectLaidOut(*window->FilePage(), window->FilePage()->CachedRect());
}

} // namespace
} // namespace tarvo::app
