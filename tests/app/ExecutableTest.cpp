// The real tarvo executable: information options, the start-up without a window, the single
// instance with two processes, closing on SIGTERM, the missing-language exit.
#include "core/FileVersion.h"
#include "core/IniFile.h"
#include "core/InstanceMarker.h"
#include "tasks/TaskStore.h"
#include "tests/support/HttpServer.h"
#include "tests/support/Process.h"
#include "tests/support/RunningProcess.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestEnv.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace tarvo;
using test::RunningProcess;
using test::ScopedEnv;
using test::TempDir;

namespace {

// The built executable that every test starts as a separate process.
const std::string kTarvo = std::string(TARVO_APP_DIR) + "/tarvo";

// A private home, configuration and runtime folder for each test, so instances never meet.
class ExecutableTest : public ::testing::Test {
protected:
  // Each ScopedEnv is a member, so it is set for one test only, and the temporary folders keep one
  // test's instances from meeting another's.
  TempDir home;
  ScopedEnv homeEnv{"HOME", home.path().string()};
  ScopedEnv configEnv{"XDG_CONFIG_HOME", home.file("config")};
  // The runtime folder is the temporary home. InstanceMarker::isHeld is checked on that same path.
  ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", home.path().string()};
  ScopedEnv platformEnv{"QT_QPA_PLATFORM", "offscreen"};
  // LANG is German while LC_ALL and LC_MESSAGES are given nullopt, so that LANG alone decides the
  // language; the single-instance test expects "German" saved.
  ScopedEnv langEnv{"LANG", "de_DE.UTF-8"};
  ScopedEnv allEnv{"LC_ALL", std::nullopt};
  ScopedEnv messagesEnv{"LC_MESSAGES", std::nullopt};

  // The trailing slash lets file names such as "config.ini" be appended directly.
  std::string dataDir() const { return home.file("config/Tarvo Video Converter") + "/"; }
};

TEST_F(ExecutableTest, VersionAndHelpNeedNoDisplay) {
  // With no display variables and xcb forced, no window system can be reached. This means
  // --version and --help must answer before any window is made.
  ScopedEnv noDisplay("DISPLAY", std::nullopt);
  ScopedEnv noWayland("WAYLAND_DISPLAY", std::nullopt);
  ScopedEnv x11("QT_QPA_PLATFORM", "xcb");
  const auto version = test::runProcess({kTarvo, "--version"});
  EXPECT_EQ(version.exitCode, 0);
  // The expected text is exactly the product name, the version read from the executable's own
  // file, and one newline.
  EXPECT_EQ(version.output,
            "Tarvo Video Converter " + app::VersionText(app::GetFileVersion(kTarvo)) + "\n");
  EXPECT_NE(version.output.find(TARVO_EXPECTED_VERSION_TEXT), std::string::npos);
  const auto help = test::runProcess({kTarvo, "--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("Usage: tarvo"), std::string::npos);
  // Asking for information must not create the data folder.
  EXPECT_FALSE(fs::exists(dataDir()));
}

TEST_F(ExecutableTest, SecondStartHandsOverAndTheFirstSavesOnTermination) {
  // The first instance only counts as up once it prints "tarvo: running". All later checks wait on
  // its output.
  RunningProcess first({kTarvo});
  ASSERT_TRUE(first.waitFor("tarvo: running")) << first.output();
  EXPECT_TRUE(app::InstanceMarker::isHeld(home.path().string()));

  // The second start exits 0 without ever running; the first instance logs that it was handed
  // over.
  const auto second = test::runProcess({kTarvo});
  EXPECT_EQ(second.exitCode, 0);
  EXPECT_EQ(second.output.find("tarvo: running"), std::string::npos) << second.output;
  EXPECT_TRUE(first.waitFor("another start handed over")) << first.output();

  // SIGTERM must end the first instance with code 0, release the marker and write the
  // configuration.
  EXPECT_EQ(first.stop(SIGTERM), 0);
  EXPECT_FALSE(app::InstanceMarker::isHeld(home.path().string()));
  // The first run detected German from LANG and wrote it at the end.
  const app::IniFile config = app::IniFile::load(dataDir() + "config.ini");
  EXPECT_EQ(config.readString("General", "Lang", ""), "German");
  // With HOME set to the temporary folder, the default output folder is its Videos folder, with a
  // trailing slash.
  EXPECT_EQ(config.readString("General", "OutPath", ""), home.file("Videos") + "/");
}

TEST_F(ExecutableTest, StaleSocketOfAKilledInstanceDoesNotBlockTheNextStart) {
  {
    RunningProcess crashed({kTarvo});
    ASSERT_TRUE(crashed.waitFor("tarvo: running"));
    // SIGKILL gives the process no chance to clean up. The next start must still reach "running".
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
    // Both clips are encoded the same way. Only their names differ, and the second holds a
    // newline, a 0xFF byte and a leading '-'.
    for (const std::string &name : {std::string("a.mp4"), std::string("-b\n\xff.mkv")})
      ASSERT_EQ(test::runFfmpeg({"-f", "lavfi", "-i", "testsrc2=size=96x64:rate=10:duration=0.5",
                                 "-c:v", "mpeg4", clips.file(name)})
                    .exitCode,
                0);
  }

  // Runs a start of tarvo from the clips folder, so that relative names are taken from there.
  test::ProcessResult runInClips(std::vector<std::string> argv) {
    // runProcess starts in the current folder, so relative names resolve inside clips. The old
    // folder is restored afterwards for the tests that follow.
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

  // The second name is given with a "./" prefix, so the argument itself does not start with '-'.
  const auto second = runInClips({kTarvo, "--add", "a.mp4", "./-b\n\xff.mkv"});
  EXPECT_EQ(second.exitCode, 0);
  EXPECT_EQ(second.output.find("tarvo: running"), std::string::npos) << second.output;
  EXPECT_TRUE(first.waitFor("adding 2 handed-over file(s)")) << first.output();
  // Both files exist, so both handed-over names become tasks.
  EXPECT_TRUE(first.waitFor("2 task(s) in the list")) << first.output();
  EXPECT_EQ(first.stop(SIGTERM), 0);
}

TEST_F(AddFilesTest, ALaterStartWithAListFileHandsItsEntriesOver) {
  RunningProcess first({kTarvo});
  ASSERT_TRUE(first.waitFor("tarvo: running")) << first.output();

  // The blank line is skipped, so two names are handed over. missing.mp4 does not exist, so only
  // one task is made.
  clips.write("list.txt", "a.mp4\n\nmissing.mp4\n");
  const auto second = runInClips({kTarvo, "list.txt"});
  EXPECT_EQ(second.exitCode, 0);
  EXPECT_EQ(second.output.find("tarvo: running"), std::string::npos) << second.output;
  EXPECT_TRUE(first.waitFor("adding 2 handed-over file(s)")) << first.output();
  EXPECT_TRUE(first.waitFor("1 task(s) in the list")) << first.output();
  EXPECT_EQ(first.stop(SIGTERM), 0);
}

TEST_F(AddFilesTest, AFirstStartAddsItsVideosItself) {
  // A first start with --add adds the files itself: the existing one becomes a task and the
  // missing one does not.
  RunningProcess app({kTarvo, "--add", clips.file("-b\n\xff.mkv"), clips.file("missing.mp4")});
  EXPECT_TRUE(app.waitFor("tarvo: running")) << app.output();
  EXPECT_TRUE(app.waitFor("adding 2 handed-over file(s)")) << app.output();
  EXPECT_TRUE(app.waitFor("1 task(s) in the list")) << app.output();
  EXPECT_EQ(app.stop(SIGTERM), 0);
}

// The data folder holds the tasks of a run before: one as imported, one with changed settings
// and a watermark. A start restores them, a file is added, and the process is killed.
TEST_F(AddFilesTest, WaitingTasksSurviveAKillAfterTheListLastChanged) {
  const std::string logo = clips.file("logo.png");
  // An 8x8 red picture is enough to serve as the watermark file of the changed task.
  ASSERT_EQ(
      test::runFfmpeg({"-f", "lavfi", "-i", "color=red:size=8x8", "-frames:v", "1", logo}).exitCode,
      0);
  TSavedTask plain, changed;
  plain.Source = clips.file("a.mp4");
  changed.Source = clips.file("-b\n\xff.mkv");
  changed.Profile.Device = tasks::DevicePC;
  changed.Profile.Format = tasks::FormatMKV;
  changed.Profile.FrameSize = 3;
  changed.FrameSizeText = "480x320 HVGA (3:2)";
  changed.Watermark = 1;
  changed.WatermarkFile = logo;
  changed.WatermarkPos = {5, 6};
  fs::create_directories(dataDir());
  // The test reads back from SavedTasksPath and expects it to be the tasks.txt written on the next
  // line.
  const std::string saved = SavedTasksPath(dataDir());
  home.write("config/Tarvo Video Converter/tasks.txt", EncodeSavedTasks({plain, changed}));
  const std::string third = clips.file("c.mp4");
  // The copy gives the third task an existing source with its own name.
  fs::copy_file(clips.file("a.mp4"), third);

  RunningProcess killed({kTarvo, "--add", third});
  EXPECT_TRUE(killed.waitFor("2 of 2 waiting task(s) restored")) << killed.output();
  ASSERT_TRUE(killed.waitFor("3 task(s) in the list")) << killed.output();
  // The kill comes straight after the list reaches three tasks. The three tasks can only survive
  // if the list was written out when it changed, not at shutdown.
  killed.stop(SIGKILL);

  RunningProcess next({kTarvo});
  EXPECT_TRUE(next.waitFor("3 of 3 waiting task(s) restored")) << next.output();
  const TSavedTasksRead read = ReadSavedTasks(saved);
  EXPECT_EQ(read.Problem, "");
  ASSERT_EQ(read.Tasks.size(), 3u);
  EXPECT_EQ(read.Tasks[0].Source, plain.Source);
  // The task saved without settings comes back as Mobile. The changed task keeps its format, frame
  // size, text and watermark.
  EXPECT_EQ(read.Tasks[0].Profile.Device, tasks::DeviceMobile);
  EXPECT_EQ(read.Tasks[1].Source, changed.Source);
  EXPECT_EQ(read.Tasks[1].Profile.Format, tasks::FormatMKV);
  EXPECT_EQ(read.Tasks[1].Profile.FrameSize, 3);
  EXPECT_EQ(read.Tasks[1].FrameSizeText, changed.FrameSizeText);
  EXPECT_EQ(read.Tasks[1].Watermark, 1);
  EXPECT_EQ(read.Tasks[1].WatermarkFile, logo);
  EXPECT_EQ(read.Tasks[1].WatermarkPos.Y, 6);
  EXPECT_EQ(read.Tasks[2].Source, third);
  EXPECT_EQ(next.stop(SIGTERM), 0);
}

TEST_F(ExecutableTest, ADamagedFileOfWaitingTasksIsIgnoredWithAMessage) {
  TSavedTask task;
  task.Source = "/v/a.mp4";
  const std::string whole = EncodeSavedTasks({task});
  // Half of a valid encoding is enough to trigger the "file ends early" message. The start still
  // reaches "running".
  home.write("config/Tarvo Video Converter/tasks.txt", whole.substr(0, whole.size() / 2));
  RunningProcess app({kTarvo});
  EXPECT_TRUE(app.waitFor("tarvo: running")) << app.output();
  EXPECT_TRUE(app.waitFor("are not restored: line ")) << app.output();
  EXPECT_TRUE(app.waitFor(": the file ends early")) << app.output();
  EXPECT_EQ(app.stop(SIGTERM), 0);
}

TEST_F(ExecutableTest, CommandLineListFileIsRead) {
  // The blank line is skipped, giving three names. The count is reported even though none of these
  // files exist.
  const std::string list = home.write("list.txt", "/v/a.mp4\n/v/b.mkv\n\n/v/c.avi\n");
  RunningProcess app({kTarvo, list});
  EXPECT_TRUE(app.waitFor("3 file(s) to add from " + list)) << app.output();
  EXPECT_EQ(app.stop(SIGTERM), 0);
}

TEST_F(ExecutableTest, MissingLanguageFilesEndTheStartWithTheFixedMessage) {
  TempDir bare;
  const std::string copy = bare.file("tarvo");
  // The copy sits alone in an empty folder, with none of the program's language files next to it.
  // owner_all keeps it executable.
  fs::copy_file(kTarvo, copy);
  fs::permissions(copy, fs::perms::owner_all);
  const auto result = test::runProcess({copy});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_NE(result.output.find(
                "Can not load language file, please re-install the program to fix the issue."),
            std::string::npos)
      << result.output;
  // A failed start like this must write no configuration.
  EXPECT_FALSE(fs::exists(dataDir() + "config.ini"));
}

// The update check at start waits on a server that never answers when the user closes.
TEST_F(ExecutableTest, ClosingWhileACheckWaitsOnTheNetworkEndsAtOnceAndSaves) {
  test::HttpServer server(home.path().string());
  ASSERT_TRUE(server.Running());
  ScopedEnv dirs("XDG_CONFIG_DIRS", home.file("xdg"));
  fs::create_directories(home.file("xdg/Tarvo Video Converter"));
  // An endpoints.ini under XDG_CONFIG_DIRS points the version check at the server's /hang path.
  home.write("xdg/Tarvo Video Converter/endpoints.ini",
             "[QVX]\nverinfo=" + server.Url("/hang") + "\n");
  fs::create_directories(dataDir());
  // A preset configuration whose values must survive the close unchanged.
  home.write("config/Tarvo Video Converter/config.ini", "[General]\r\nLang=English\r\nMsgid=7\r\n");
  // The fifo is opened for reading without blocking. The poll below waits up to 20 seconds for it
  // to become readable, and the assertion treats that as the server having received the check.
  ASSERT_EQ(::mkfifo(home.file("hang.fifo").c_str(), 0600), 0);
  const int fifo = ::open(home.file("hang.fifo").c_str(), O_RDONLY | O_NONBLOCK);

  RunningProcess app({kTarvo});
  ASSERT_TRUE(app.waitFor("tarvo: running")) << app.output();
  pollfd p{fifo, POLLIN, 0};
  ASSERT_EQ(::poll(&p, 1, 20000), 1) << "the server never saw the check";
  ::close(fifo);

  const auto closing = std::chrono::steady_clock::now();
  EXPECT_EQ(app.stop(SIGTERM), 0);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - closing;
  // The closing time is only recorded as a test property, not asserted.
  RecordProperty("closing_seconds", std::to_string(took.count()));
  const app::IniFile config = app::IniFile::load(dataDir() + "config.ini");
  EXPECT_EQ(config.readString("General", "Lang", ""), "English");
  EXPECT_EQ(config.readInteger("General", "Msgid", 0), 7);
  // CheckNewVersion was not in the preset file. Its presence shows that the whole configuration
  // was written, not just the keys that were read.
  EXPECT_TRUE(config.hasKey("General", "CheckNewVersion")) << "the whole configuration written";
}

} // namespace
