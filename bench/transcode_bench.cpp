// Benchmark of the transcoding engine against the ffmpeg command-line tool.
//
// Each case converts the same generated input with the same option string, ours and the
// tool's alternately in separate processes (ours, ffmpeg, ours, ffmpeg ...), and reports the
// median over the pairs of the ratios ours / ffmpeg of wall time, CPU time (user + system of
// the process and its threads) and peak resident memory. A callgrind instruction count on a
// 2-second clip gives a ratio that machine noise does not move.
//
//   transcode_bench [work folder] [pairs]          run every case (default 5 pairs)
//   transcode_bench --convert input output options convert one file with the engine

#include "BenchRun.h"
#include "engine/binding/FFLoad.h"
#include "engine/encoder/FFEncode.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using tarvo::TFFEncoder;
using tarvo::TOutputOptions;
using tarvo::bench::makeInput;
using tarvo::bench::median;
using tarvo::bench::splitOptions;
using tarvo::bench::Timed;

// Ours and the tool's runs show their errors.
Timed runProcess(const std::vector<std::string> &argv) {
  // Every timed child, the engine's and ffmpeg's alike, goes through the same runner with the same
  // output target, so the two sides of a pair are started and measured the same way.
  return tarvo::bench::runTimed(argv, tarvo::bench::sharedOutput);
}

// Runs one conversion in this process with the engine and returns 2 when the libraries, the input
// or the output cannot be set up, 1 when the conversion does not finish cleanly, and 0 otherwise.
int convertWithEngine(const std::string &input, const std::string &output,
                      const std::string &options) {
  if (!tarvo::TFFLoader::Instance().Load(tarvo::EncoderLibraries)) {
    std::fprintf(stderr, "%s\n", tarvo::TFFLoader::Instance().LastError().c_str());
    return 2;
  }
  TFFEncoder encoder;
  // Stays false unless OnTerminate reports task 0 finished without an exception before StartTask
  // returns, so a task that never reports counts as a failure.
  bool ok = false;
  std::string message;
  // Captures the locals by reference and looks only at task index 0, the one task added below.
  encoder.OnTerminate = [&](TFFEncoder *, const tarvo::TTerminateInfo &info) {
    if (info.TaskIndex == 0) {
      ok = info.Finished && !info.ExceptionRaised;
      message = info.ExceptionMsg;
    }
  };
  // A negative index from AddTask or SetOutput means the step was refused, and its reason is in
  // LastErrorMessage.
  if (encoder.AddTask(input) < 0) {
    std::fprintf(stderr, "%s\n", encoder.LastErrorMessage.c_str());
    return 2;
  }
  TOutputOptions out;
  out.Options = options;
  if (encoder.SetOutput(0, output, &out) < 0) {
    std::fprintf(stderr, "%s\n", encoder.LastErrorMessage.c_str());
    return 2;
  }
  encoder.StartTask(0);
  if (!ok)
    std::fprintf(stderr, "%s\n", message.c_str());
  return ok ? 0 : 1;
}

// Builds the ffmpeg command line: the fixed quiet flags and -y first, so each pair overwrites the
// previous output, then the input, then the option words after -i so they apply to the output, and
// the output path last.
std::vector<std::string> ffmpegCommand(const std::string &input, const std::string &output,
                                       const std::string &options) {
  std::vector<std::string> argv = {"ffmpeg",   "-nostdin", "-hide_banner", "-loglevel", "error",
                                   "-nostats", "-y",       "-i",           input};
  for (const std::string &word : splitOptions(options))
    argv.push_back(word);
  argv.push_back(output);
  return argv;
}

// Starts this same executable in --convert mode, so the engine runs in its own process and is
// timed exactly like ffmpeg; the option string stays one argument and is split by the child.
std::vector<std::string> engineCommand(const std::string &self, const std::string &input,
                                       const std::string &output, const std::string &options) {
  return {self, "--convert", input, output, options};
}

// One benchmark row: the printed name, the generated input, the option string given to both sides,
// and the extension that picks the output container.
struct Case {
  const char *name;
  std::string input;
  std::string options;
  const char *extension;
};

// Runs the pairs ours first, then ffmpeg, and keeps one ratio per pair; the first failing run ends
// the case with a message and no summary row.
void runCase(const std::string &self, const Case &c, const std::string &folder, int pairs) {
  std::vector<double> wall, cpu, memory;
  // Both output names are reused on every pair, so each run overwrites the previous one.
  const std::string ours = folder + "/ours" + c.extension;
  const std::string theirs = folder + "/theirs" + c.extension;
  for (int i = 0; i < pairs; ++i) {
    const Timed a = runProcess(engineCommand(self, c.input, ours, c.options));
    const Timed b = runProcess(ffmpegCommand(c.input, theirs, c.options));
    if (a.exitCode != 0 || b.exitCode != 0) {
      std::printf("%s: a run failed (ours %d, ffmpeg %d)\n", c.name, a.exitCode, b.exitCode);
      return;
    }
    // A ratio above 1 means the engine took more; for example 12.0 s against 10.0 s gives 1.2.
    wall.push_back(a.seconds / b.seconds);
    cpu.push_back(a.cpuSeconds / b.cpuSeconds);
    memory.push_back(double(a.peakKb) / double(b.peakKb));
    std::printf(
        "  %-28s pair %d: wall %.2f s / %.2f s, cpu %.2f s / %.2f s, peak %ld kB / %ld kB\n",
        c.name, i + 1, a.seconds, b.seconds, a.cpuSeconds, b.cpuSeconds, a.peakKb, b.peakKb);
    std::fflush(stdout);
  }
  // The summary row reports the median of each ratio list; with ratios 0.9, 1.2 and 1.0 it prints
  // 1.000.
  std::printf("| %-28s | %5.3f | %5.3f | %5.3f |\n", c.name, median(wall), median(cpu),
              median(memory));
  std::fflush(stdout);
}

// Instructions callgrind counts for one run (every thread).
long long callgrindInstructions(std::vector<std::string> argv, const std::string &outFile) {
  // Places valgrind with callgrind in front of the given command, so the counted program is the
  // same one the timed runs use.
  std::vector<std::string> command = {"valgrind", "--tool=callgrind",
                                      "--callgrind-out-file=" + outFile};
  command.insert(command.end(), argv.begin(), argv.end());
  const std::string log = outFile + ".log";
  // Only a negative exit code counts as a failure and returns -1; any other exit still has its log
  // parsed.
  if (tarvo::bench::runTimed(command, {"", log}).exitCode < 0)
    return -1;
  std::ifstream file(log);
  std::stringstream text;
  text << file.rdbuf();
  const std::string all = text.str();
  // "Collected : 123456" per thread file; the summary line totals them
  const std::regex collected("Collected : ([0-9]+)");
  long long total = 0;
  // Adds every "Collected" figure found in the log; when none is found the total is 0.
  for (std::sregex_iterator it(all.begin(), all.end(), collected), end; it != end; ++it)
    total += std::stoll((*it)[1]);
  return total;
}

} // namespace

int main(int argc, char **argv) {
  // The --convert mode needs exactly three arguments after it; any other count runs the benchmark,
  // with argv[1] taken as the work folder.
  if (argc == 5 && std::string(argv[1]) == "--convert")
    return convertWithEngine(argv[2], argv[3], argv[4]);
  // The absolute path of this executable, which engineCommand runs for the engine's side.
  const std::string self = std::filesystem::canonical("/proc/self/exe").string();
  const std::string folder = argc > 1 ? argv[1] : "/tmp/tarvo-transcode-bench";
  // The pair count is at least 1; a non-numeric argument reads as 0 and so becomes 1.
  const int pairs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  std::filesystem::create_directories(folder);
  const std::string a = folder + "/a_720p30_aac.mp4";
  const std::string b = folder + "/b_1080p25_ac3.mp4";
  const std::string clip = folder + "/clip_2s.mp4";
  // The && chain makes each input only after the previous one succeeded; the clip is cut from a,
  // so it must come last.
  const bool ready =
      makeInput(a, {"-f", "lavfi", "-i", "testsrc2=size=1280x720:rate=30:duration=60", "-f",
                    "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=60", "-ac", "2",
                    "-c:v", "libx264", "-preset", "veryfast", "-c:a", "aac"}) &&
      makeInput(b, {"-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=25:duration=30", "-f",
                    "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=30", "-ac", "6",
                    "-c:v", "libx264", "-preset", "veryfast", "-c:a", "ac3"}) &&
      makeInput(clip, {"-i", a, "-t", "2", "-c", "copy"});
  if (!ready) {
    std::printf("could not generate the inputs\n");
    return 1;
  }
  // hardware_concurrency may report 0, which max raises to 1; with one thread the -threads option
  // is left out of the PC string.
  const std::string threads = std::to_string(std::max(1u, std::thread::hardware_concurrency()));
  // The option strings the host sends (processor count of this machine for -threads).
  const std::string mobile = tarvo::bench::mobileOptions(std::thread::hardware_concurrency());
  const std::string pc = " -b:a 128k -b:v 1200k -ac 2 -ar 44100 -r 25 -c:a aac -astrict "
                         "experimental -c:v libx264 -vf \"scale=1280:720,yadif\"" +
                         (threads != "1" ? " -threads " + threads : "") + " -sn";
  const std::string divx = " -b:a 128k -b:v 500k -ac 2 -ar 44100 -r 15 -c:a aac -astrict "
                           "experimental -c:v mpeg4 -tag:v DIVX -vstrict unofficial -vf \"yadif\" "
                           "-sn";
  const Case cases[] = {{"(a) Mobile default, MP4", a, mobile, ".mp4"},
                        {"(b) PC default 1280x720, MP4", b, pc, ".mp4"},
                        {"(a) AVI DivX", a, divx, ".avi"}};
  std::printf("| case | wall ratio | CPU ratio | peak memory ratio |\n|---|---|---|---|\n");
  for (const Case &c : cases)
    runCase(self, c, folder, pairs);
  // Both sides convert the 2 s clip with the mobile options; the printed ratio is 0 when ffmpeg's
  // count is not positive, including a failed run's -1.
  const long long ours = callgrindInstructions(
      engineCommand(self, clip, folder + "/cg_ours.mp4", mobile), folder + "/callgrind.ours");
  const long long theirs = callgrindInstructions(
      ffmpegCommand(clip, folder + "/cg_theirs.mp4", mobile), folder + "/callgrind.theirs");
  std::printf("callgrind, Mobile default on a 2 s clip: ours %lld, ffmpeg %lld instructions, "
              "ratio %.3f\n",
              ours, theirs, theirs > 0 ? double(ours) / double(theirs) : 0.0);
  return 0;
}
