// The desktop notification when the queue has finished: sent over a session bus of the test's
// own to a stand-in notification service, only while the main window is not active.
#include "platform/DesktopNotification.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/RunningProcess.h"

namespace tarvo::app {
namespace {

// The bus's address, from the daemon's first line.
std::string busAddress(test::RunningProcess &daemon) {
  if (!daemon.waitFor("\n"))
    return {};
  return daemon.output().substr(0, daemon.output().find('\n'));
}

class NotificationTest : public MainWindowTest {
protected:
  // Converts one short clip to the end, with the keyboard on the main window or on another.
  void convertOne(const std::string &name, bool mainWindowActive) {
    window->AddFiles({clip(name, 1)}, tasks::DeviceMobile);
    ASSERT_EQ(taskPage().Tasks.Count(), 1);
    (mainWindowActive ? window->Form() : other).Window().activate();
    ASSERT_TRUE(
        serveUntil([&] { return window->Form().Window().isActive() == mainWindowActive; }, 5s));
    taskPage().Control->Action();
    ASSERT_TRUE(serveUntil([&] { return taskPage().Tasks.Count() == 0 && !taskPage().Busy(); }));
  }

  ddui::TDDUIForm other;
};

TEST_F(NotificationTest, OnlyAWindowThatIsNotActiveNotifiesTheEndOfTheQueue) {
  test::RunningProcess daemon(
      {"/usr/bin/dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"});
  const std::string address = busAddress(daemon);
  ASSERT_NE(address, "") << daemon.output();
  // Before anything in this process opens the session bus.
  test::ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", address);
  test::RunningProcess service({TARVO_FAKE_NOTIFICATIONS});
  ASSERT_TRUE(service.waitFor("ready\n")) << service.output();

  other.Show();
  convertOne("seen.mp4", true);
  // Messages on one connection arrive in order: the marker comes first only if the finished
  // queue of the active window sent nothing.
  ASSERT_TRUE(platform::showDesktopNotification({"test", "marker", "", "", ""}));
  ASSERT_TRUE(service.waitFor("summary=marker")) << service.output();
  EXPECT_EQ(service.output().find("Notify"), service.output().rfind("Notify")) << service.output();

  convertOne("unseen.mp4", false);
  ASSERT_TRUE(service.waitFor("summary=Conversion finished")) << service.output();
  EXPECT_NE(service.output().find("Notify signature=susssasa{sv}i app=Tarvo Video Converter "
                                  "icon=com.brennix.Tarvo summary=Conversion finished "
                                  "body=All videos have been converted. entry=com.brennix.Tarvo"),
            std::string::npos)
      << service.output();
}

} // namespace
} // namespace tarvo::app
