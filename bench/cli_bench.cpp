// tarvo-convert end to end against the ffmpeg tool given the very option string tarvo-convert
// prints with --dry-run, for the Mobile and PC defaults, as alternating pairs (ours, ffmpeg, ours,
// ffmpeg ...). Prints the median of the per-pair wall-time ratios ours / ffmpeg.
//
//   cli_bench [work folder] [pairs]

#include "BenchRun.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

using tarvo::bench::median;
using tarvo::bench::runTimed;
using tarvo::bench::splitOptions;

// Reads every line of the file in order; a file that cannot be opened gives an empty list, which
// the caller's size check then rejects.
std::vector<std::string> readLines(const std::string &file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

} // namespace

int main(int argc, char **argv) {
  std::string folder = argc > 1 ? argv[1] : "/tmp/tarvo-cli-bench";
  int pairs = argc > 2 ? std::atoi(argv[2]) : 5;
  std::filesystem::create_directories(folder + "/config");
  std::filesystem::create_directories(folder + "/ours");
  std::string program = std::string(TARVO_APP_DIR) + "/tarvo-convert";
  std::string source = folder + "/source_640x480_25_10s.mp4";
  if (!tarvo::bench::makeInput(
          source, {"-f", "lavfi", "-i", "testsrc2=size=640x480:rate=25:duration=10", "-f", "lavfi",
                   "-i", "sine=duration=10", "-c:v", "libx264", "-c:a", "aac", "-shortest"})) {
    std::fprintf(stderr, "could not generate the input\n");
    return 1;
  }
  // Shared start of the dry run and the timed runs, keeping the tool's settings in the work
  // folder's config through XDG_CONFIG_HOME.
  std::vector<std::string> ours = {
      "env",        "XDG_CONFIG_HOME=" + folder + "/config", program, "--out", folder + "/ours",
      "--overwrite"};
  std::printf("%-8s %10s %10s %8s\n", "device", "ours s", "ffmpeg s", "ratio");
  for (const char *device : {"mobile", "pc"}) {
    std::vector<std::string> dryRun = ours;
    dryRun.insert(dryRun.end(), {"--device", device, "--dry-run", source});
    std::string printed = folder + "/dry-run.txt";
    // The dry run's standard output is written to dry-run.txt, which is then read back line by
    // line.
    runTimed(dryRun, {printed});
    std::vector<std::string> lines = readLines(printed);
    // The first line is used as the output path and the second as the ffmpeg options, so fewer
    // than two lines leaves no peer command to build.
    if (lines.size() < 2) {
      std::fprintf(stderr, "tarvo-convert --dry-run printed nothing\n");
      return 1;
    }
    std::vector<std::string> peer = {"ffmpeg", "-v", "error", "-y", "-i", source};
    for (const std::string &word : splitOptions(lines[1]))
      peer.push_back(word);
    // The peer output takes the extension of the first printed line, so "/x/clip.mp4" gives
    // "peer.mp4" in the work folder.
    peer.push_back(folder + "/peer" + std::filesystem::path(lines[0]).extension().string());
    std::vector<std::string> convert = ours;
    convert.insert(convert.end(), {"--device", device, source});
    std::vector<double> oursTimes, peerTimes, ratios;
    // Each pair runs ours and then ffmpeg back to back, so both see about the same load on the
    // machine.
    for (int pair = 0; pair < pairs; ++pair) {
      tarvo::bench::Timed a = runTimed(convert), b = runTimed(peer);
      if (a.exitCode != 0 || b.exitCode != 0) {
        std::fprintf(stderr, "a conversion failed (%d, %d)\n", a.exitCode, b.exitCode);
        return 1;
      }
      oursTimes.push_back(a.seconds);
      peerTimes.push_back(b.seconds);
      // Per-pair ratio, for example 2.4 s over 2.0 s gives 1.2; the printed ratio is the median of
      // these, not the ratio of the two medians.
      ratios.push_back(a.seconds / b.seconds);
    }
    std::printf("%-8s %10.3f %10.3f %8.3f\n", device, median(oursTimes), median(peerTimes),
                median(ratios));
  }
  return 0;
}
