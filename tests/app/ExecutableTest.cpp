// The real tarvo executable: information options, the start-up without a window, the single
// instance with two processes, closing on SIGTERM, the missing-language exit.
#include "core/FileVersion.h"
#include "core/IniFile.h"
#include "core/InstanceMarker.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestEnv.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace fs = std::filesystem;
using namespace tarvo;
using test::ScopedEnv;
using test::TempDir;

namespace {

const std::string kTarvo = std::string(TARVO_APP_DIR) + "/tarvo";

// A started process whose standard output is read line by line.
class RunningProcess {
public:
  explicit RunningProcess(const std::vector<std::string> &argv) {
    int fds[2];
    if (::pipe(fds) != 0)
      return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char *> args;
    for (const auto &arg : argv)
      args.push_back(const_cast<char *>(arg.c_str()));
    args.push_back(nullptr);
    if (posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ) != 0)
      pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    out_ = fds[0];
  }
  ~RunningProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0)
      ::close(out_);
  }

  // Reads until the output holds the text; false after the timeout or at the end of the output.
  bool waitFor(const std::string &text, std::chrono::seconds timeout = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (output_.find(text) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      pollfd p{out_, POLLIN, 0};
      if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0)
        return false;
      char buffer[4096];
      const ssize_t n = ::read(out_, buffer, sizeof buffer);
      if (n <= 0)
        return false;
      output_.append(buffer, static_cast<size_t>(n));
    }
    return true;
  }

  // Sends the signal and waits; the exit code, or -1 when it did not exit normally.
  int stop(int signal) {
    ::kill(pid_, signal);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  const std::string &output() const { return output_; }

private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string output_;
};

// A private home, configuration and runtime folder for each test, so instances never meet.
class ExecutableTest : public ::testing::Test {
protected:
  TempDir home;
  ScopedEnv homeEnv{"HOME", home.path().string()};
  ScopedEnv configEnv{"XDG_CONFIG_HOME", home.file("config")};
  ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", home.path().string()};
  ScopedEnv platformEnv{"QT_QPA_PLATFORM", "offscreen"};
  ScopedEnv langEnv{"LANG", "de_DE.UTF-8"};
  ScopedEnv allEnv{"LC_ALL", std::nullopt};
  ScopedEnv messagesEnv{"LC_MESSAGES", std::nullopt};

  std::string dataDir() const { return home.file("config/Tarvo Video Converter") + "/"; }
};

TEST_F(ExecutableTest, VersionAndHelpNeedNoDisplay) {
  ScopedEnv noDisplay("DISPLAY", std::nullopt);
  ScopedEnv noWayland("WAYLAND_DISPLAY", std::nullopt);
  ScopedEnv x11("QT_QPA_PLATFORM", "xcb");
  const auto version = test::runProcess({kTarvo, "--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.output,
            "Tarvo Video Converter " + app::VersionText(app::GetFileVersion(kTarvo)) + "\n");
  EXPECT_NE(version.output.find(TARVO_EXPECTED_VERSION_TEXT), std::string::npos);
  const auto help = test::runProcess({kTarvo, "--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("Usage: tarvo"), std::string::npos);
  EXPECT_FALSE(fs::exists(dataDir()));
}

TEST_F(ExecutableTest, SecondStartHandsOverAndTheFirstSavesOnTermination) {
  RunningProcess first({kTarvo});
  ASSERT_TRUE(first.waitFor("tarvo: running")) << first.output();
  EXPECT_TRUE(app::InstanceMarker::isHeld(home.path().string()));

  const auto second = test::runProcess({kTarvo});
  EXPECT_EQ(second.exitCode, 0);
  EXPECT_EQ(second.output.find("tarvo: running"), std::string::npos) << second.output;
  EXPECT_TRUE(first.waitFor("another start handed over")) << first.output();

  EXPECT_EQ(first.stop(SIGTERM), 0);
  EXPECT_FALSE(app::InstanceMarker::isHeld(home.path().string()));
  // The first run detected German from LANG and wrote it at the end.
  const app::IniFile config = app::IniFile::load(dataDir() + "config.ini");
  EXPECT_EQ(config.readString("General", "Lang", ""), "German");
  EXPECT_EQ(config.readString("General", "OutPath", ""), home.file("Videos") + "/");
}

TEST_F(ExecutableTest, StaleSocketOfAKilledInstanceDoesNotBlockTheNextStart) {
  {
    RunningProcess crashed({kTarvo});
    ASSERT_TRUE(crashed.waitFor("tarvo: running"));
    crashed.stop(SIGKILL);
  }
  RunningProcess next({kTarvo});
  EXPECT_TRUE(next.waitFor("tarvo: running")) << next.output();
  EXPECT_EQ(next.stop(SIGTERM), 0);
}

// Short clips with a name of plain letters and one of any bytes (a newline, a byte that is not
// UTF-8, a leading "-").
class AddFilesTest : public ExecutableTest {
protected:
  void SetUp() override {
    for (const std::string &name : {std::string("a.mp4"), std::string("-b\n\xff.mkv")})
      ASSERT_EQ(test::runFfmpeg({"-f", "lavfi", "-i", "testsrc2=size=96x64:rate=10:duration=0.5",
                                 "-c:v", "mpeg4", clips.file(name)})
                    .exitCode,
                0);
  }

  // Runs a start of tarvo from the clips folder, so that relative names are taken from there.
  test::ProcessResult runInClips(std::vector<std::string> argv) {
    const fs::path before = fs::current_path();
    fs::current_path(clips.path());
    test::ProcessResult result = test::runProcess(argv);
    fs::current_path(before);
    return result;
  }

  TempDir clips;
};

TEST_F(AddFilesTest, ALaterStartHandsItsVideosToTheRunningInstanceAndEnds) {
  RunningProcess first({kTarvo});
  ASSERT_TRUE(first.waitFor("tarvo: running")) << first.output();

  const auto second = runInClips({kTarvo, "--add", "a.mp4", "./-b\n\xff.mkv"});
  EXPECT_EQ(second.exitCode, 0);
  EXPECT_EQ(second.output.find("tarvo: running"), std::string::npos) << second.output;
  EXPECT_TRUE(first.waitFor("adding 2 handed-over file(s)")) << first.output();
  EXPECT_TRUE(first.waitFor("2 task(s) in the list")) << first.output();
  EXPECT_EQ(first.stop(SIGTERM), 0);
}

TEST_F(AddFilesTest, AFirstStartAddsItsVideosItself) {
  RunningProcess app({kTarvo, "--add", clips.file("-b\n\xff.mkv"), clips.file("missing.mp4")});
  EXPECT_TRUE(app.waitFor("tarvo: running")) << app.output();
  EXPECT_TRUE(app.waitFor("adding 2 handed-over file(s)")) << app.output();
  EXPECT_TRUE(app.waitFor("1 task(s) in the list")) << app.output();
  EXPECT_EQ(app.stop(SIGTERM), 0);
}

TEST_F(ExecutableTest, CommandLineListFileIsRead) {
  const std::string list = home.write("list.txt", "/v/a.mp4\n/v/b.mkv\n\n/v/c.avi\n");
  RunningProcess app({kTarvo, list});
  EXPECT_TRUE(app.waitFor("3 file(s) to add from " + list)) << app.output();
  EXPECT_EQ(app.stop(SIGTERM), 0);
}

TEST_F(ExecutableTest, MissingLanguageFilesEndTheStartWithTheFixedMessage) {
  TempDir bare;
  const std::string copy = bare.file("tarvo");
  fs::copy_file(kTarvo, copy);
  fs::permissions(copy, fs::perms::owner_all);
  const auto result = test::runProcess({copy});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_NE(result.output.find(
                "Can not load language file, please re-install the program to fix the issue."),
            std::string::npos)
      << result.output;
  EXPECT_FALSE(fs::exists(dataDir() + "config.ini"));
}

} // namespace
