// Encoding speed while the main thread is stalled, against the same encoding with the main thread
// serving its queue all the time.
//
// Each pair converts one generated input twice in this process, in alternating order: once while
// the main thread drains its queue as a window's event loop would, once while it stops serving
// for 2 s at a time and drains only between stalls (a window busy drawing, or a modal loop that
// does not serve). Progress reports keep coming from the worker in both. The encoding time is
// taken on the worker, from the start to its last output frame, so the late delivery of the
// all-done report after a stall is not counted. Prints the median of the per-pair ratios
// stalled / serving; a worker that never waits for the main thread keeps it near 1.
//
//   stall_bench [work folder] [pairs]   (default 3 pairs)

#include "BenchRun.h"
#include "core/MainThreadQueue.h"
#include "engine/binding/FFLoad.h"
#include "engine/encoder/FFEncode.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

struct Run {
  bool ok = false;
  double seconds = 0; // start to the last output frame, on the worker
  int progressReports = 0;
};

// How the main thread behaves while the task runs, until done() holds.
void serve(bool stalled, const std::function<bool()> &done) {
  tarvo::TMainThreadQueue &queue = tarvo::TMainThreadQueue::instance();
  if (!stalled) {
    queue.serveUntil(done);
    return;
  }
  while (!done()) {
    // the stall being measured: the main thread serves nothing meanwhile
    std::this_thread::sleep_for(2s);
    queue.drain();
  }
}

Run convert(const std::string &input, const std::string &output, const std::string &options,
            bool stalled) {
  tarvo::TFFEncoder encoder;
  encoder.SetProgressInterval(100);
  Run run;
  bool allDone = false;
  std::atomic<Clock::rep> lastFrame{0};
  encoder.OnProgress = [&](tarvo::TFFEncoder *, tarvo::PProgressInfo) { ++run.progressReports; };
  encoder.OnTerminate = [&](tarvo::TFFEncoder *, const tarvo::TTerminateInfo &info) {
    if (info.TaskIndex == 0)
      run.ok = info.Finished && !info.ExceptionRaised;
    allDone = allDone || info.TaskIndex < 0;
  };
  encoder.OnFrameOutputHook = [&](tarvo::TFFEncoder *, tarvo::PFrameHookInfo) {
    lastFrame = Clock::now().time_since_epoch().count();
  };
  tarvo::TOutputOptions out;
  out.Options = options;
  out.FrameOutputHook = true;
  if (encoder.AddTask(input) < 0 || encoder.SetOutput(0, output, &out) < 0) {
    std::fprintf(stderr, "%s\n", encoder.LastErrorMessage.c_str());
    return run;
  }
  const Clock::time_point start = Clock::now();
  encoder.StartTask(1);
  serve(stalled, [&] { return allDone; });
  const Clock::time_point end{Clock::duration(lastFrame.load())};
  run.seconds = std::chrono::duration<double>(end - start).count();
  return run;
}

} // namespace

int main(int argc, char **argv) {
  const std::string folder = argc > 1 ? argv[1] : "/tmp/tarvo-stall-bench";
  const int pairs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  std::filesystem::create_directories(folder);
  if (!tarvo::TFFLoader::Instance().Load(tarvo::EncoderLibraries)) {
    std::fprintf(stderr, "%s\n", tarvo::TFFLoader::Instance().LastError().c_str());
    return 2;
  }
  const std::string input = folder + "/stall_720p30.mp4";
  if (!tarvo::bench::makeInput(
          input, {"-f", "lavfi", "-i", "testsrc2=size=1280x720:rate=30:duration=40", "-f", "lavfi",
                  "-i", "sine=frequency=440:sample_rate=48000:duration=40", "-ac", "2", "-c:v",
                  "libx264", "-preset", "veryfast", "-c:a", "aac"})) {
    std::printf("could not generate the input\n");
    return 1;
  }
  const std::string options = tarvo::bench::mobileOptions(std::thread::hardware_concurrency());
  std::vector<double> ratios, serving, stalled;
  for (int i = 0; i < pairs; ++i) {
    Run runs[2]; // serving, stalled
    for (int k = 0; k < 2; ++k) {
      const bool stall = (k + i) % 2 == 1;
      runs[stall ? 1 : 0] = convert(input, folder + "/out.mp4", options, stall);
    }
    if (!runs[0].ok || !runs[1].ok) {
      std::printf("pair %d: a conversion failed\n", i + 1);
      return 1;
    }
    serving.push_back(runs[0].seconds);
    stalled.push_back(runs[1].seconds);
    ratios.push_back(runs[1].seconds / runs[0].seconds);
    std::printf("pair %d: serving %.2f s (%d progress reports), stalled %.2f s (%d reports), "
                "ratio %.3f\n",
                i + 1, runs[0].seconds, runs[0].progressReports, runs[1].seconds,
                runs[1].progressReports, ratios.back());
    std::fflush(stdout);
  }
  const double ratio = tarvo::bench::median(ratios);
  std::printf("median: serving %.2f s, stalled %.2f s, ratio stalled / serving %.3f (%s 1.05)\n",
              tarvo::bench::median(serving), tarvo::bench::median(stalled), ratio,
              ratio <= 1.05 ? "within" : "above");
  return 0;
}
