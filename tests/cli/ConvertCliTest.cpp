// The tarvo-convert executable, run as a user's script runs it.
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char **environ;

namespace tarvo::test {
namespace {

namespace fs = std::filesystem;
const std::string kProgram = std::string(TARVO_APP_DIR) + "/tarvo-convert";

class ConvertCli : public ::testing::Test {
protected:
  TempDir dir;
  std::string out;

  void SetUp() override {
    out = dir.file("out");
    fs::create_directories(out);
    fs::create_directories(dir.file("config"));
  }

  // The program with its data folder inside the test's folder.
  std::vector<std::string> command(const std::vector<std::string> &args) {
    std::vector<std::string> argv = {"env", "XDG_CONFIG_HOME=" + dir.file("config"), kProgram};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
  }
  ProcessResult run(const std::vector<std::string> &args) { return runProcess(command(args)); }

  std::string clip(const std::string &name, int seconds = 1, const std::string &size = "160x120") {
    std::string path = dir.file(name);
    std::string d = std::to_string(seconds);
    EXPECT_EQ(runFfmpeg({"-f", "lavfi", "-i", "testsrc2=size=" + size + ":rate=25:duration=" + d,
                         "-f", "lavfi", "-i", "sine=duration=" + d, "-c:v", "libx264", "-c:a",
                         "aac", "-shortest", path})
                  .exitCode,
              0);
    return path;
  }

  // The converted-file list as UTF-8 lines.
  std::vector<std::string> outputLines() {
    std::string bytes = readFile(dir.file("config/Tarvo Video Converter/output.txt"));
    std::string text;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
      text += bytes[i];
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos;
         start = end + 2)
      lines.push_back(text.substr(start, end - start));
    return lines;
  }

  std::vector<std::string> filesIn(const std::string &folder) {
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(ConvertCli, VersionAndHelp) {
  ProcessResult version = run({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.output.rfind("Tarvo Video Converter ", 0), 0u) << version.output;
  ProcessResult help = run({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("Usage: tarvo-convert [OPTIONS] FILE..."), std::string::npos);
}

TEST_F(ConvertCli, BadArgumentsGiveOneLineAndStatusTwo) {
  std::string source = clip("a.mp4");
  std::string big = dir.file("big.png");
  ASSERT_EQ(
      runFfmpeg({"-f", "lavfi", "-i", "color=c=red:s=200x100", "-frames:v", "1", big}).exitCode, 0);
  std::vector<std::vector<std::string>> cases = {
      {},
      {"--device", "phone", source},
      {"--format", "avi", source},
      {"--volume", "15", source},
      {"--frame-size", "999", source},
      {"--out", dir.file("no such folder"), source}, // the later --out wins
      {"--watermark", big, "--at", "1,1", source},
      {"--watermark", dir.file("missing.png"), "--at", "1,1", source},
      {"--at", "1,1", source},
  };
  for (auto args : cases) {
    if (!args.empty())
      args.insert(args.begin(), {"--out", out});
    ProcessResult r = run(args);
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    EXPECT_EQ(r.output.rfind("tarvo-convert: ", 0), 0u) << r.output;
  }
  EXPECT_TRUE(filesIn(out).empty());
}

TEST_F(ConvertCli, DryRunPrintsPathAndOptionStringAndConvertsNothing) {
  std::string a = clip("a.mp4"), b = clip("b.mkv");
  ProcessResult r = run({"--dry-run", "--out", out, "--device", "pc", "--format", "mpg",
                         "--channels", "mono", "--frame-size", "2", a, b});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::string options = " -b:a 128k -b:v 1200k -ac 1 -ar 44100 -r 25 -c:a mp2 -c:v mpeg2video"
                        " -vf \"scale=320:240,yadif\" -sn\n";
  EXPECT_EQ(r.output, out + "/a_(new).mpg\n" + options + out + "/b_(new).mpg\n" + options);
  EXPECT_TRUE(filesIn(out).empty());

  // Two sources of one name get the names their conversion will give them.
  fs::create_directory(dir.file("other"));
  std::string twin = dir.file("other/a.mp4");
  fs::copy_file(a, twin);
  ProcessResult twins = run({"--dry-run", "--out", out, a, twin});
  EXPECT_NE(twins.output.find(out + "/a_(new).mp4\n"), std::string::npos) << twins.output;
  EXPECT_NE(twins.output.find(out + "/a_(new_1).mp4\n"), std::string::npos) << twins.output;

  ProcessResult mobile = run({"--dry-run", "--out", out, "--no-overwrite", a});
  EXPECT_EQ(mobile.output.substr(mobile.output.find('\n') + 1).substr(0, 43),
            " -b:a 128k -b:v 500k -ac 2 -ar 44100 -r 15 ");
}

TEST_F(ConvertCli, ConvertsEveryFileAndRecordsItInTheApplicationsList) {
  std::string a = clip("a.mp4"), b = clip("b.mkv");
  ProcessResult r = run({"--out", out, "--device", "pad", a, b});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(filesIn(out), (std::vector<std::string>{"a_(new).mp4", "b_(new).mp4"}));
  EXPECT_NE(r.output.find("a.mp4: converted to " + out + "/a_(new).mp4"), std::string::npos);
  EXPECT_NE(r.output.find("% "), std::string::npos) << "plain progress lines off a terminal";
  std::vector<std::string> lines = outputLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind(out + "/a_(new).mp4=00:00:01|", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind(out + "/b_(new).mp4=00:00:01|", 0), 0u) << lines[1];
  EXPECT_EQ(probeEntry(out + "/a_(new).mp4", "stream=r_frame_rate", "v:0"), "25/1");

  // --no-overwrite takes the next name; a missing file makes the status 1.
  ProcessResult again = run({"--out", out, "--no-overwrite", a, dir.file("gone.mp4")});
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_NE(again.output.find("file not found: "), std::string::npos);
  EXPECT_TRUE(fs::exists(out + "/a_(new_1).mp4"));
  EXPECT_EQ(outputLines().size(), 3u);
}

TEST_F(ConvertCli, WatermarkAndUnreadableFiles) {
  std::string a = clip("a.mp4");
  std::string mark = dir.file("mark.png");
  ASSERT_EQ(
      runFfmpeg({"-f", "lavfi", "-i", "color=c=red:s=16x16", "-frames:v", "1", mark}).exitCode, 0);
  std::string text = dir.write("notes.txt", "not a video");
  ProcessResult r = run({"--out", out, "--watermark", mark, "--at", "0,0", a, text});
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(r.output.find("Can't add File:" + text), std::string::npos) << r.output;
  std::string frame = dir.file("frame.rgb");
  ASSERT_EQ(runFfmpeg({"-i", out + "/a_(new).mp4", "-frames:v", "1", "-vf", "crop=8:8:4:4", "-f",
                       "rawvideo", "-pix_fmt", "rgb24", frame})
                .exitCode,
            0);
  std::string pixels = readFile(frame);
  ASSERT_EQ(pixels.size(), 8u * 8 * 3);
  EXPECT_GT(std::uint8_t(pixels[0]), 200);
  EXPECT_LT(std::uint8_t(pixels[1]), 60);
}

// Ctrl+C: the current file is closed properly, nothing is recorded, the status is 1.
TEST_F(ConvertCli, InterruptStopsCleanly) {
  std::string source = clip("long.mp4", 20, "640x480");
  std::vector<std::string> args = command({"--out", out, "--device", "pc", source});
  std::vector<char *> argv;
  for (std::string &arg : args)
    argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::string log = dir.file("log.txt");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawnp(&pid, "env", &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  // Wait for the first progress line, then press Ctrl+C.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (readFile(log).find("% ") == std::string::npos &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_EQ(kill(pid, SIGINT), 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << readFile(log);
  EXPECT_EQ(WEXITSTATUS(status), 1) << readFile(log);
  EXPECT_EQ(filesIn(out), std::vector<std::string>{}) << "a stopped conversion leaves no file";
  EXPECT_FALSE(fs::exists(dir.file("config/Tarvo Video Converter/output.txt")));
}

} // namespace
} // namespace tarvo::test
