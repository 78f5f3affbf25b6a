// tarvo-convert on one batch of many tiny files, under a limit of 256 open files, against itself
// on a tenth of the batch: the peak memory of the whole process should not grow with the number of
// files. Prints both peaks, their ratio and the time per file.
//
//   batch_bench [work folder] [small count] [large count]

#include "BenchRun.h"

#include <cstdio>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using tarvo::bench::runTimed;

// count copies of one source in a folder of their own, made once.
std::vector<std::string> batchOf(const std::string &folder, const std::string &source, int count) {
  const std::string batch = folder + "/batch" + std::to_string(count);
  fs::create_directories(batch);
  std::vector<std::string> files;
  for (int i = 0; i < count; ++i) {
    files.push_back(batch + "/clip" + std::to_string(i) + ".mp4");
    if (!fs::exists(files.back()))
      fs::copy_file(source, files.back());
  }
  return files;
}

struct BatchRun {
  tarvo::bench::Timed timed;
  std::size_t outputs = 0;
};

BatchRun convertBatch(const std::string &folder, const std::vector<std::string> &files) {
  const std::string out = folder + "/out";
  fs::remove_all(out);
  fs::remove_all(folder + "/config");
  fs::create_directories(out);
  std::vector<std::string> argv = {"sh",
                                   "-c",
                                   "ulimit -n 256 && exec \"$@\"",
                                   "sh",
                                   "env",
                                   "XDG_CONFIG_HOME=" + folder + "/config",
                                   std::string(TARVO_APP_DIR) + "/tarvo-convert",
                                   "--out",
                                   out,
                                   "--progress=json"};
  argv.insert(argv.end(), files.begin(), files.end());
  BatchRun run;
  run.timed = runTimed(argv, {"/dev/null", folder + "/errors.txt"});
  for (const auto &entry : fs::directory_iterator(out))
    run.outputs += entry.is_regular_file() ? 1 : 0;
  return run;
}

} // namespace

int main(int argc, char **argv) {
  const std::string folder = argc > 1 ? argv[1] : "/tmp/tarvo-batch-bench";
  const int small = argc > 2 ? std::atoi(argv[2]) : 200;
  const int large = argc > 3 ? std::atoi(argv[3]) : 2000;
  fs::create_directories(folder);
  const std::string source = folder + "/source_64x64_0.2s.mp4";
  if (!tarvo::bench::makeInput(
          source, {"-f", "lavfi", "-i", "testsrc2=size=64x64:rate=25:duration=0.2", "-f", "lavfi",
                   "-i", "sine=duration=0.2", "-c:v", "libx264", "-c:a", "aac", "-shortest"})) {
    std::fprintf(stderr, "could not generate the input\n");
    return 1;
  }
  std::printf("%8s %8s %10s %10s %10s\n", "files", "status", "converted", "peak MB", "s/file");
  long peaks[2] = {0, 0};
  int index = 0;
  for (int count : {small, large}) {
    const BatchRun run = convertBatch(folder, batchOf(folder, source, count));
    std::printf("%8d %8d %10zu %10.1f %10.4f\n", count, run.timed.exitCode, run.outputs,
                run.timed.peakKb / 1024.0, run.timed.seconds / count);
    std::fflush(stdout);
    if (run.timed.exitCode != 0 || run.outputs != std::size_t(count)) {
      std::fprintf(stderr, "the batch of %d did not convert completely: see %s/errors.txt\n", count,
                   folder.c_str());
      return 1;
    }
    peaks[index++] = run.timed.peakKb;
  }
  std::printf("peak ratio %d/%d files: %.3f\n", large, small, double(peaks[1]) / double(peaks[0]));
  return 0;
}
