#pragma once
// A main window over an empty data folder on Qt's offscreen platform, its message boxes recorded
// and answered by the test, over the real engine and media made at test time.

#include "app/FrmHome.h"
#include "app/FrmMain.h"
#include "app/FrmTask.h"
#include "core/MainThreadQueue.h"
#include "platform/EngineQueue.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestEnv.h"
#include "tests/tasks/EngineFixture.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace tarvo::app {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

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
  int answer = kIdYes;

  void SetUp() override {
    platform::attachEngineQueue();
    fs::create_directories(dir.file("out"));
    ASSERT_EQ(PrepareApplication(state, TARVO_APP_DIR "/tarvo", TARVO_APP_DIR "/", {}),
              StartResult::Ready);
    state.Config.OutPath = dir.file("out") + "/";
    window = std::make_unique<TFrmMain>(state, TARVO_APP_DIR "/skins");
    ASSERT_TRUE(window->Made()) << window->Error();
    window->MessageBox = [this](const std::string &text, const std::string &caption, int kind,
                                int icon) {
      boxes.push_back({text, caption, kind, icon});
      return kind == kMbYesNo ? answer : kIdOk;
    };
    window->Show();
  }

  // Serves the window and the engine until done() holds.
  bool serveUntil(const std::function<bool()> &done, std::chrono::seconds limit = 120s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end)
        return false;
      platform::Application::processEvents();
      TMainThreadQueue::instance().serveUntil([] { return false; }, 10ms);
    }
    return true;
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
