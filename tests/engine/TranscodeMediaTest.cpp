// Real-world media made by other projects (damaged, odd, exotic files): every one is queued and
// converted; each ends with a playable output or a clear error, never a crash or a hang.

#include "tests/engine/PipelineSupport.h"

#include <filesystem>
#include <thread>

namespace tarvo::test {
namespace {

TEST(TranscodeMediaTest, EveryFileConvertsOrFailsWithAMessage) {
  const std::filesystem::path folder = TARVO_SHARED_MEDIA;
  if (!std::filesystem::is_directory(folder))
    GTEST_SKIP() << "no shared media at " << folder;
  TMainThreadQueue::instance().setMainThread(std::this_thread::get_id());
  loadEngine();
  TempDir dir;
  TFFEncoder encoder;
  EventLog log;
  log.attach(encoder);
  std::vector<std::string> queued, outputs;
  for (const auto &entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() == ".md")
      continue;
    const int index = encoder.AddTask(entry.path().string());
    if (index < 0) {
      EXPECT_FALSE(encoder.LastErrorMessage.empty()) << name;
      continue;
    }
    TOutputOptions out;
    // small and short, so the whole folder stays quick
    out.Options = " -t 0.5 -s 96x64 -ac 2 -ar 44100 -c:a aac -c:v libx264 -vf \"yadif\" -sn";
    const std::string output = dir.file(std::to_string(index) + ".mp4");
    if (encoder.SetOutput(index, output, &out) < 0) {
      EXPECT_FALSE(encoder.LastErrorMessage.empty()) << name;
      encoder.RemoveTask(index);
      continue;
    }
    queued.push_back(name);
    outputs.push_back(output);
  }
  ASSERT_GT(queued.size(), 50u);
  encoder.StartTask(2);
  ASSERT_TRUE(serveUntil([&] { return log.allDone(); }, std::chrono::minutes(5)));
  std::string order;
  for (const TTerminateInfo &info : log.terminations)
    order += std::to_string(info.TaskIndex) + (info.Finished ? "" : "x") + " ";
  ASSERT_EQ(log.terminations.size(), queued.size() + 1) << order;
  int converted = 0;
  for (const TTerminateInfo &info : log.terminations) {
    if (info.TaskIndex < 0)
      continue;
    const std::string &name = queued.at(info.TaskIndex);
    if (!info.Finished) {
      EXPECT_TRUE(info.ExceptionRaised) << name;
      EXPECT_FALSE(info.ExceptionMsg.empty()) << name;
      continue;
    }
    // a finished task wrote a file that can be read back
    EXPECT_FALSE(probeEntry(outputs.at(info.TaskIndex), "stream=codec_type").empty()) << name;
    ++converted;
  }
  EXPECT_GT(converted, static_cast<int>(queued.size()) / 2);
}

} // namespace
} // namespace tarvo::test
