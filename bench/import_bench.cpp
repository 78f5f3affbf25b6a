// Import cost per file (probe, frame estimate, thumbnail) against ffprobe plus the ffmpeg tool
// grabbing the same frame by input seeking, on the same generated H.264 files, alternately.
//
//   import_bench [work folder] [rounds]
//
// Ours is measured twice: inside this process (the engine already bound, as in the
// application, where the libraries load once) and as a whole process (tarvo-convert --dry-run,
// which binds the libraries, imports the file and prints its options), the fair match for the
// two processes of the peer.

#include "BenchRun.h"
#include "engine/probe/FFFrameCapture.h"
#include "tasks/Converter.h"

#include <cstdio>
#include <filesystem>

namespace {

using namespace tarvo;
using bench::median;
using bench::runTimed;

struct Source {
  const char *name, *size;
  int rate, seconds;
};

std::string makeSource(const std::string &folder, const Source &s) {
  std::string path = folder + "/" + s.name;
  std::string picture = std::string("testsrc2=size=") + s.size + ":rate=" + std::to_string(s.rate) +
                        ":duration=" + std::to_string(s.seconds);
  bench::makeInput(path,
                   {"-f", "lavfi", "-i", picture, "-f", "lavfi", "-i",
                    "sine=duration=" + std::to_string(s.seconds), "-c:v", "libx264", "-preset",
                    "veryfast", "-g", std::to_string(s.rate * 2), "-c:a", "aac", "-shortest"});
  return path;
}

} // namespace

int main(int argc, char **argv) {
  std::string folder = argc > 1 ? argv[1] : "/tmp/tarvo-import-bench";
  int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  std::filesystem::create_directories(folder + "/config");
  std::string program = std::string(TARVO_APP_DIR) + "/tarvo-convert";
  TConverter converter;
  converter.AppPath = std::string(TARVO_APP_DIR) + "/";
  if (!converter.InitEngine()) {
    std::fprintf(stderr, "%s\n", converter.LastError.c_str());
    return 1;
  }
  const Source sources[] = {{"h264_720p30_60s.mp4", "1280x720", 30, 60},
                            {"h264_1080p25_30s.mp4", "1920x1080", 25, 30}};
  std::printf("%-22s %10s %10s %10s %12s %12s\n", "file", "ours ms", "ours+proc", "peer ms",
              "ratio", "ratio+proc");
  for (const Source &s : sources) {
    std::string path = makeSource(folder, s);
    std::vector<double> ours, oursProcess, peer;
    for (int round = 0; round < rounds; ++round) {
      TTaskItem task;
      task.Source.FileName = path;
      bool probed = false;
      ours.push_back(bench::secondsOf([&] { probed = converter.ProbeFile(task, 0); }));
      if (!probed || task.Thumbnail.empty()) {
        std::fprintf(stderr, "import failed: %s\n", converter.LastError.c_str());
        return 1;
      }
      oursProcess.push_back(runTimed({"env", "XDG_CONFIG_HOME=" + folder + "/config", program,
                                      "--dry-run", "--out", folder, path})
                                .seconds);
      double frameTime = double(ThumbnailFrameIndex(task.FrameCount)) * task.SrcFrameRateDen /
                         task.SrcFrameRateNum;
      char at[32];
      std::snprintf(at, sizeof at, "%.6f", frameTime);
      double probe =
          runTimed({"ffprobe", "-v", "error", "-show_format", "-show_streams", path}).seconds;
      double grab = runTimed({"ffmpeg", "-v", "error", "-y", "-ss", at, "-i", path, "-frames:v",
                              "1", folder + "/peer_thumb.png"})
                        .seconds;
      peer.push_back(probe + grab);
    }
    double o = median(ours), op = median(oursProcess), p = median(peer);
    std::printf("%-22s %10.1f %10.1f %10.1f %12.3f %12.3f\n", s.name, o * 1000, op * 1000, p * 1000,
                o / p, op / p);
  }
  return 0;
}
