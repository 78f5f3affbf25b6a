#pragma once
// Shared by the pipeline and encoder tests: the engine bound once, generated clips, waiting on
// the main thread while workers marshal their events to it.

#include "core/MainThreadQueue.h"
#include "engine/binding/FFLoad.h"
#include "engine/encoder/FFEncode.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tarvo::test {

inline void loadEngine() {
  ASSERT_TRUE(TFFLoader::Instance().Load(EncoderLibraries)) << TFFLoader::Instance().LastError();
}

// A clip made by the ffmpeg tool from lavfi sources; args go between the sources and the name.
inline std::string makeClip(const TempDir &dir, const std::string &name, const std::string &video,
                            const std::string &audio, const std::vector<std::string> &args) {
  std::vector<std::string> argv;
  if (!video.empty())
    argv.insert(argv.end(), {"-f", "lavfi", "-i", video});
  if (!audio.empty())
    argv.insert(argv.end(), {"-f", "lavfi", "-i", audio});
  argv.insert(argv.end(), args.begin(), args.end());
  const std::string path = dir.file(name);
  argv.push_back(path);
  const ProcessResult result = runFfmpeg(argv);
  EXPECT_EQ(result.exitCode, 0) << result.output;
  return path;
}

// Serves main-thread calls until done() holds or the time is up.
inline bool serveUntil(const std::function<bool()> &done,
                       std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end)
      return false;
    TMainThreadQueue::instance().drainFor(std::chrono::milliseconds(10));
  }
  return true;
}

inline double durationOf(const std::string &file, const std::string &entry = "format=duration",
                         const std::string &streams = "") {
  const std::string text = probeEntry(file, entry, streams);
  return text.empty() ? -1 : std::stod(text);
}

inline int countFrames(const std::string &file, const std::string &streams = "v:0") {
  const ProcessResult result =
      runProcess({"ffprobe", "-v", "error", "-count_frames", "-select_streams", streams,
                  "-show_entries", "stream=nb_read_frames", "-of", "csv=p=0", file});
  try {
    return std::stoi(result.output);
  } catch (const std::exception &) {
    return -1;
  }
}

// Records every event of an encoder.
struct EventLog {
  std::vector<TProgressInfo> progress;
  std::vector<TTerminateInfo> terminations;
  std::vector<bool> progressOnMain, terminateOnMain;

  void attach(TFFEncoder &encoder) {
    encoder.OnProgress = [this](TFFEncoder *, PProgressInfo info) {
      progress.push_back(*info);
      progressOnMain.push_back(TMainThreadQueue::instance().isMainThread());
    };
    encoder.OnTerminate = [this](TFFEncoder *, const TTerminateInfo &info) {
      terminations.push_back(info);
      terminateOnMain.push_back(TMainThreadQueue::instance().isMainThread());
    };
  }
  bool allDone() const { return !terminations.empty() && terminations.back().TaskIndex == -1; }
};

// The option string the host sends for the Mobile defaults (MP4, one processor).
inline const char *kMobileOptions = " -b:a 128k -b:v 500k -ac 2 -ar 44100 -r 15 -c:a aac -astrict "
                                    "experimental -c:v libx264 -vf \"yadif\" -sn";

} // namespace tarvo::test
