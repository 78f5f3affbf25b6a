// The tarvo-convert executable, run as a user's script runs it.
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <pty.h>
#include <regex>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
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

  // Every entry, hidden ones included.
  std::vector<std::string> filesIn(const std::string &folder) {
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Started with standard output and error going to a file.
  static pid_t spawnLogged(std::vector<std::string> args, const std::string &log) {
    std::vector<char *> argv;
    for (std::string &arg : args)
      argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
      pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
  }

  static bool waitForText(const std::string &log, const std::string &text) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (readFile(log).find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline)
        return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }

  // Runs the program on a pseudo-terminal of the given size; everything it wrote there.
  static std::string runOnTerminal(std::vector<std::string> args, winsize size) {
    std::vector<char *> argv;
    for (std::string &arg : args)
      argv.push_back(arg.data());
    argv.push_back(nullptr);
    int terminal = -1;
    pid_t pid = forkpty(&terminal, nullptr, nullptr, &size);
    if (pid == 0) {
      execvp(argv[0], argv.data());
      _exit(127);
    }
    std::string screen;
    char buffer[4096];
    ssize_t n;
    // Reading ends with EIO once the program has ended and closed the terminal.
    while ((n = read(terminal, buffer, sizeof buffer)) > 0)
      screen.append(buffer, std::size_t(n));
    close(terminal);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << screen;
    return screen;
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
      {"--out", dir.write("plain", "x") + "/below", source}, // the later --out wins
      {"--watermark", big, "--at", "1,1", source},
      {"--watermark", dir.file("missing.png"), "--at", "1,1", source},
      {"--watermark", "/dev/zero", "--at", "1,1", source},
      {"--watermark", dir.path().string(), "--at", "1,1", source},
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
  std::string made = out + "/made/here"; // missing folders are made
  ProcessResult r = run({"--out", made, "--device", "pad", a, b});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(filesIn(made), (std::vector<std::string>{"a_(new).mp4", "b_(new).mp4"}));
  EXPECT_NE(r.output.find("a.mp4: converted to " + made + "/a_(new).mp4"), std::string::npos);
  EXPECT_NE(r.output.find("% "), std::string::npos) << "plain progress lines off a terminal";
  EXPECT_EQ(r.output.find('\r'), std::string::npos) << "no bar redrawn off a terminal";
  std::vector<std::string> lines = outputLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind(made + "/a_(new).mp4=00:00:01|", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind(made + "/b_(new).mp4=00:00:01|", 0), 0u) << lines[1];
  EXPECT_EQ(probeEntry(made + "/a_(new).mp4", "stream=r_frame_rate", "v:0"), "25/1");

  // --no-overwrite takes the next name; a missing file makes the status 1.
  ProcessResult again = run({"--out", made, "--no-overwrite", a, dir.file("gone.mp4")});
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_NE(again.output.find("Can't add File:" + dir.file("gone.mp4") + " (file not found)"),
            std::string::npos)
      << again.output;
  EXPECT_TRUE(fs::exists(made + "/a_(new_1).mp4"));
  EXPECT_EQ(outputLines().size(), 3u);
}

// A name the file system would refuse is shortened: what --dry-run shows is what is written.
TEST_F(ConvertCli, TooLongAnOutputNameIsShortenedToFit) {
  std::string source = clip(std::string(250, 'x') + ".mp4");
  ProcessResult plan = run({"--dry-run", "--out", out, source});
  ASSERT_EQ(plan.exitCode, 0) << plan.output;
  std::string planned = plan.output.substr(0, plan.output.find('\n'));
  EXPECT_EQ(fs::path(planned).filename().string(), std::string(245, 'x') + "_(new).mp4");
  ProcessResult r = run({"--out", out, source});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(filesIn(out), std::vector<std::string>{fs::path(planned).filename().string()});
}

TEST_F(ConvertCli, WatermarkAndUnreadableFiles) {
  std::string a = clip("a.mp4");
  std::string mark = dir.file("mark.png");
  ASSERT_EQ(
      runFfmpeg({"-f", "lavfi", "-i", "color=c=red:s=16x16", "-frames:v", "1", mark}).exitCode, 0);
  std::string text = dir.write("notes.txt", "not a video");
  ProcessResult r = run({"--out", out, "--watermark", mark, "--at", "0,0", a, text});
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(r.output.find("Can't add File:" + text + " (not a media file, or a damaged one)"),
            std::string::npos)
      << r.output;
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

std::size_t countOf(const std::string &text, const std::string &part) {
  std::size_t count = 0;
  for (std::size_t at = 0; (at = text.find(part, at)) != std::string::npos; at += part.size())
    ++count;
  return count;
}

// Every file that cannot be converted gets one line naming it and why, whatever its kind.
TEST_F(ConvertCli, EachRefusedFileIsNamedOnceWithItsReason) {
  std::string good = clip("good.mp4");
  std::string audio = dir.file("song.m4a");
  ASSERT_EQ(runFfmpeg({"-f", "lavfi", "-i", "sine=duration=0.5", audio}).exitCode, 0);
  std::string folder = dir.file("folder");
  fs::create_directory(folder);
  std::string fifo = dir.file("pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string file, reason;
  } cases[] = {
      {dir.write("notes.txt", "not a video"), "not a media file, or a damaged one"},
      {audio, "no video stream"},
      {folder, "a folder, not a file"},
      {fifo, "a FIFO, not a file"},
      {"/dev/null", "a device, not a file"},
      {dir.file("missing.mp4"), "file not found"},
      // reading the process's own memory at offset 0 fails even for root
      {"/proc/self/mem", "cannot be read: Input/output error"},
  };
  std::vector<std::string> args = {"--out", out, good};
  for (const Case &c : cases)
    args.push_back(c.file);
  ProcessResult r = run(args);
  EXPECT_EQ(r.exitCode, 1) << r.output;
  for (const Case &c : cases)
    EXPECT_EQ(
        countOf(r.output, "tarvo-convert: Can't add File:" + c.file + " (" + c.reason + ")\n"), 1u)
        << r.output;
  EXPECT_EQ(filesIn(out), std::vector<std::string>{"good_(new).mp4"});
}

// The output folder's problems: a file in its place, and a folder nobody may write to, where the
// error names the file the user would get, once.
TEST_F(ConvertCli, OutputFolderProblemsNameTheFolderOrTheOutputFile) {
  std::string source = clip("a.mp4");
  std::string plain = dir.write("plain", "x");
  ProcessResult file = run({"--out", plain, source});
  EXPECT_EQ(file.exitCode, 2);
  EXPECT_EQ(file.output,
            "tarvo-convert: the output folder is a file, not a folder: " + plain + "\n");

  // /proc takes no new files, not even from root
  ProcessResult locked = run({"--out", "/proc", source});
  EXPECT_EQ(locked.exitCode, 1);
  EXPECT_EQ(locked.output,
            "tarvo-convert: a.mp4: ***Cannot do convert, error: /proc/a_(new).mp4: No such file or "
            "directory\n");
}

// A disk that fills up while the file converts: one plain line, no library or logger names, and
// nothing left behind. Needs a small file system of its own; skipped where none can be mounted.
TEST_F(ConvertCli, AFullDiskIsReportedOncePlainly) {
  std::string small = dir.file("small");
  fs::create_directory(small);
  if (runProcess({"mount", "-t", "tmpfs", "-o", "size=96k", "tarvo-test", small}).exitCode != 0)
    GTEST_SKIP() << "no tmpfs can be mounted here";
  std::string source = clip("big.mp4", 2, "320x240");
  ProcessResult r = run({"--out", small, "--device", "pc", source});
  std::vector<std::string> left = filesIn(small);
  runProcess({"umount", small});
  EXPECT_EQ(r.exitCode, 1);
  const std::string error = "tarvo-convert: big.mp4: Cannot write " + small +
                            "/big_(new).mp4: No space left on the disk\n";
  EXPECT_EQ(countOf(r.output, error), 1u) << r.output;
  EXPECT_EQ(countOf(r.output, "tarvo-convert: "), 1u) << r.output;
  EXPECT_TRUE(left.empty());
}

// The watermark's position is kept in pixels of the output picture, here 176x144: a mark that
// would not touch it is warned of, one that touches it by a pixel is not.
TEST_F(ConvertCli, AWatermarkOutsideTheOutputPictureIsWarnedOf) {
  std::string source = clip("a.mp4");
  std::string mark = dir.file("mark.png");
  ASSERT_EQ(
      runFfmpeg({"-f", "lavfi", "-i", "color=c=red:s=16x16", "-frames:v", "1", mark}).exitCode, 0);
  struct Case {
    std::string at;
    bool warned;
  } cases[] = {{"176,10", true}, {"175,10", false}, {"10,144", true}, {"10,143", false}};
  for (const Case &c : cases) {
    ProcessResult r = run({"--dry-run", "--out", out, "--device", "pc", "--frame-size", "1",
                           "--watermark", mark, "--at", c.at, source});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    const std::string warning = "tarvo-convert: a.mp4: warning: The watermark lies outside the "
                                "output picture and will not be seen (position " +
                                c.at + ", picture 176x144)\n";
    EXPECT_EQ(countOf(r.output, warning), c.warned ? 1u : 0u) << c.at << "\n" << r.output;
    EXPECT_EQ(countOf(r.output, "warning"), c.warned ? 1u : 0u) << c.at << "\n" << r.output;
  }
}

// A long batch is converted a part at a time; the protections of one batch still hold across
// parts: a later source is never written over and two sources of one name never share an output,
// even with --overwrite.
TEST_F(ConvertCli, ALongBatchConvertsWholeAndItsPartsShareOneSetOfNames) {
  std::string tiny = clip("tiny.mp4", 1, "64x48");
  fs::create_directories(dir.file("one"));
  fs::create_directories(dir.file("two"));
  std::vector<std::string> args = {"--out", out, "--overwrite"};
  args.push_back(dir.file("one/x.mp4"));
  fs::copy_file(tiny, args.back());
  for (int i = 0; i < 20; ++i) {
    args.push_back(dir.file("clip" + std::to_string(i) + ".mp4"));
    fs::copy_file(tiny, args.back());
  }
  // in a later part: a file the first one's output would be named, and a second "x.mp4"
  const std::string laterSource = out + "/x_(new).mp4";
  ASSERT_EQ(
      runFfmpeg({"-f", "lavfi", "-i", "testsrc2=size=32x32:duration=0.2", laterSource}).exitCode,
      0);
  const std::string original = readFile(laterSource);
  args.push_back(laterSource);
  args.push_back(dir.file("two/x.mp4"));
  fs::copy_file(tiny, args.back());
  args.push_back(dir.file("one/x.mp4")); // named twice, converted once

  ProcessResult r = run(args);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(readFile(laterSource) == original) << "a source of the batch was written over";
  std::vector<std::string> names = filesIn(out);
  EXPECT_EQ(names.size(), 1u + 20u + 3u) << r.output; // the later source and 23 outputs
  EXPECT_EQ(countOf(r.output, "x.mp4: converted to "), 2u) << r.output;
  EXPECT_EQ(outputLines().size(), 23u);
}

// Ctrl+C or SIGTERM while a file converts: nothing is left in the output folder, not even a hidden
// partial file, the source is untouched, nothing is recorded, and the status tells the signal.
TEST_F(ConvertCli, StopSignalEndsTheRunCleanly) {
  std::string source = clip("long.mp4", 20, "640x480");
  std::string original = readFile(source);
  for (auto [signal, status] : {std::pair{SIGINT, 130}, {SIGTERM, 143}}) {
    std::string log = dir.file("log.txt");
    pid_t pid = spawnLogged(command({"--out", out, "--device", "pc", source}), log);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(waitForText(log, "% ")) << readFile(log);
    ASSERT_EQ(kill(pid, signal), 0);
    int exit = 0;
    ASSERT_EQ(waitpid(pid, &exit, 0), pid);
    ASSERT_TRUE(WIFEXITED(exit)) << readFile(log);
    EXPECT_EQ(WEXITSTATUS(exit), status) << readFile(log);
    EXPECT_EQ(filesIn(out), std::vector<std::string>{}) << readFile(log);
    EXPECT_TRUE(readFile(source) == original) << "the source was changed";
    EXPECT_FALSE(fs::exists(dir.file("config/Tarvo Video Converter/output.txt")));
  }
}

// Scripts read one JSON object per line: progress reports whose time never goes back, then how
// each file ended.
TEST_F(ConvertCli, JsonProgressForScripts) {
  std::string a = clip("a.mp4", 4, "640x480");
  std::string lines = dir.file("progress.jsonl");
  ProcessResult r = runProcess({"sh", "-c", "exec \"$@\" >\"$0\"", lines, "env",
                                "XDG_CONFIG_HOME=" + dir.file("config"), kProgram, "--out", out,
                                "--device", "pc", "--progress=json", a});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // Each line parsed as JSON by a reader that knows nothing of ours.
  ProcessResult parsed = runProcess(
      {"python3", "-c",
       "import json, sys\n"
       "for line in open(sys.argv[1], encoding='utf-8'):\n"
       "    o = json.loads(line)\n"
       "    if o['event'] == 'progress':\n"
       "        print('progress', o['time'], o['percent'], o['elapsed'], o['final'], o['file'],"
       " o['output'], o['fps'], o['speed'], o['size'])\n"
       "    else:\n"
       "        print(o['event'], o['status'], o['file'], o['output'])\n",
       lines});
  ASSERT_EQ(parsed.exitCode, 0) << parsed.output << readFile(lines);
  std::istringstream in(parsed.output);
  std::string event, output = out + "/a_(new).mp4";
  std::vector<double> times, elapsed;
  while (in >> event && event == "progress") {
    double time = 0, percent = 0, spent = 0;
    std::string final, file, target, fps, speed, size;
    in >> time >> percent >> spent >> final >> file >> target >> fps >> speed >> size;
    EXPECT_EQ(file, a);
    EXPECT_EQ(target, output);
    times.push_back(time);
    elapsed.push_back(spent);
    if (final == "True") {
      EXPECT_DOUBLE_EQ(percent, 100);
    }
  }
  ASSERT_GE(times.size(), 3u) << readFile(lines);
  EXPECT_TRUE(std::is_sorted(times.begin(), times.end())) << readFile(lines);
  EXPECT_TRUE(std::is_sorted(elapsed.begin(), elapsed.end())) << readFile(lines);
  EXPECT_GT(times.back(), times.front());
  EXPECT_NEAR(times.back(), 4.0, 0.2);
  std::string status, file, target;
  in >> status >> file >> target;
  EXPECT_EQ(event + " " + status + " " + file + " " + target, "end converted " + a + " " + output);
}

// On a terminal the bar is redrawn in place, never wider than the terminal.
TEST_F(ConvertCli, ProgressBarOnATerminal) {
  std::string a = clip("a.mp4", 3, "640x480");
  std::vector<std::string> args = command({"--out", out, "--device", "pc", a});
  winsize size{};
  size.ws_col = 90;
  size.ws_row = 24;
  std::string screen = runOnTerminal(args, size);
  std::vector<std::string> redraws;
  for (std::size_t start = 0, end; (end = screen.find('\r', start)) != std::string::npos;
       start = end + 1)
    redraws.push_back(screen.substr(start, end - start));
  ASSERT_GE(redraws.size(), 3u) << screen;
  std::regex bar(R"(a\.mp4 \[#*\.*\]  \d+\.\d\d%  \d+ fps  \d+\.\d\dx  elapsed \d\d:\d\d:\d\d  )"
                 R"(left (\d\d:\d\d:\d\d|--:--:--)\x1b\[K)");
  int bars = 0;
  for (const std::string &line : redraws) {
    if (line.rfind("a.mp4 [", 0) != 0)
      continue;
    ++bars;
    EXPECT_TRUE(std::regex_match(line, bar)) << line;
    EXPECT_LT(line.size() - 3, std::size_t(size.ws_col)) << line;
  }
  EXPECT_GE(bars, 2) << screen;
  EXPECT_NE(screen.find("100.00%"), std::string::npos) << screen;
  EXPECT_NE(screen.find("a.mp4: converted to " + out + "/a_(new).mp4"), std::string::npos);
}

} // namespace
} // namespace tarvo::test
