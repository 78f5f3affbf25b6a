#pragma once
// A main window over an empty data folder on Qt's offscreen platform, its message boxes answered
// by real clicks, with the real engine and media made at test time.

#include "Controls/DDUI/DDUIMenuForm.h"
#include "app/FrmHome.h"
#include "app/FrmLoad.h"
#include "app/FrmMain.h"
#include "app/FrmTask.h"
#include "core/MainThreadQueue.h"
#include "platform/EngineQueue.h"
#include "platform/SyntheticInput.h"
#include "tests/app/ServeWindow.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestEnv.h"
#include "tests/tasks/EngineFixture.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace tarvo::app {

using namespace std::chrono_literals;

// A press and release in the middle of a control.
inline void click(ddui::TDDUIForm &form, const ddui::TDduiControl *control) {
  const ddui::TRect r = control->CachedRect();
  const platform::Point p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  platform::sendMouseMove(form.Window(), p);
  platform::sendMousePress(form.Window(), p);
  platform::sendMouseRelease(form.Window(), p);
}

// Opens the frame's main menu with a click on its button.
inline void openMainMenu(TFrmMain &window) {
  ddui::TDFButton *button = window.Form().Button("BtnMenu");
  ASSERT_NE(button, nullptr);
  click(window.Form(), button);
  ASSERT_TRUE(window.Menu().pmsys.Showing());
}

// A click on an entry of an open menu's level.
inline void clickMenuEntry(ddui::TDDUIPopupMenu &menu, int level, const ddui::TDDUIMenuItem *item) {
  const ddui::TRect r = item->ItemRect;
  const platform::Point p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  platform::Window &w = menu.LevelForm(level)->Window();
  platform::sendMouseMove(w, p);
  platform::sendMousePress(w, p);
  platform::sendMouseRelease(w, p);
}

struct Box {
  std::string text, caption;
  int kind, icon;
};

// A main window over an empty data folder, its message boxes recorded and answered by the test.
class MainWindowTest : public ::testing::Test {
protected:
  test::TempDir dir;
  test::ScopedEnv config{"XDG_CONFIG_HOME", dir.file("config")};
  AppState state;
  std::unique_ptr<TFrmMain> window;
  std::vector<Box> boxes;
  std::vector<std::string> links;
  int answer = kIdYes;

  void SetUp() override {
    platform::attachEngineQueue();
    std::filesystem::create_directories(dir.file("out"));
    ASSERT_EQ(PrepareApplication(state, TARVO_APP_DIR "/tarvo", TARVO_APP_DIR "/", {}),
              StartResult::Ready);
    state.Config.OutPath = dir.file("out") + "/";
    openWindow();
  }

  // (Re)opens the window over the state, its boxes answered by real clicks on their buttons and
  // its links recorded instead of opened.
  void openWindow() {
    window.reset();
    window = std::make_unique<TFrmMain>(state, TARVO_APP_DIR "/skins");
    ASSERT_TRUE(window->Made()) << window->Error();
    window->OnMessageBoxShown = [this](const TShownBox &box) {
      boxes.push_back({box.Text, box.Caption, box.Kind, box.Icon});
      ddui::TDDUIMessageForm &form = box.Form;
      click(form, box.Kind == kMbOk  ? form.OkButton()
                  : answer == kIdYes ? form.YesButton()
                                     : form.NoButton());
    };
    window->Actions.OpenLink = [this](const std::string &target) { links.push_back(target); };
    window->Show();
  }

  // Serves the window and the engine until done() holds.
  bool serveUntil(const std::function<bool()> &done, std::chrono::milliseconds limit = 120s) {
    return serveWindowUntil(done, limit);
  }

  std::string clip(const std::string &name, double seconds, const std::string &size = "160x120") {
    std::string path = dir.file(name);
    EXPECT_TRUE(test::makeClip(path, seconds, size, 25)) << name;
    return path;
  }

  // The point of a device picture in window coordinates.
  platform::Point devicePoint(int device) {
    ddui::TPoint p = window->Home()->pnlimg->ToTopLayer({kDeviceStep * device + 100, 75});
    return {p.x, p.y};
  }

  TFrmTask &taskPage() { return *window->TaskPage(); }
};

} // namespace tarvo::app
