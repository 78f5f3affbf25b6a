// The transcoding pipeline on generated media, driven through the encoder component.

#include "tests/engine/PipelineSupport.h"

namespace tarvo::test {
namespace {

class PipelineTest : public ::testing::Test {
protected:
  void SetUp() override { loadEngine(); }

  // Converts one input with the given output options, not threaded; answers the events.
  EventLog convert(const std::string &input, const std::string &output,
                   const std::string &options) {
    TFFEncoder encoder;
    EventLog log;
    log.attach(encoder);
    const int index = encoder.AddTask(input);
    EXPECT_EQ(index, 0) << encoder.LastErrorMessage;
    TOutputOptions out;
    out.Options = options;
    EXPECT_EQ(encoder.SetOutput(index, output, &out), 0) << encoder.LastErrorMessage;
    encoder.StartTask(0);
    return log;
  }

  TempDir dir;
};

TEST_F(PipelineTest, MobileDefaultsGiveH264AndAacInMp4) {
  const std::string input =
      makeClip(dir, "in.mkv", "testsrc2=size=160x120:rate=25:duration=2",
               "sine=frequency=440:duration=2:sample_rate=48000", {"-c:v", "mpeg4", "-c:a", "mp2"});
  const std::string output = dir.file("out.mp4");
  const EventLog log = convert(input, output, kMobileOptions);
  ASSERT_TRUE(log.allDone());
  ASSERT_EQ(log.terminations.size(), 2u);
  EXPECT_TRUE(log.terminations[0].Finished);
  EXPECT_FALSE(log.terminations[0].ExceptionRaised) << log.terminations[0].ExceptionMsg;
  EXPECT_EQ(probeEntry(output, "stream=codec_name", "v:0"), "h264");
  EXPECT_EQ(probeEntry(output, "stream=codec_name", "a:0"), "aac");
  EXPECT_EQ(probeEntry(output, "stream=sample_rate", "a:0"), "44100");
  EXPECT_EQ(probeEntry(output, "stream=r_frame_rate", "v:0"), "15/1");
  EXPECT_NEAR(durationOf(output), 2.0, 0.15);
  ASSERT_FALSE(log.progress.empty());
  EXPECT_EQ(log.progress.back().FileIndex, -1);
  EXPECT_EQ(log.progress.back().FrameNumber, countFrames(output));
  EXPECT_NEAR(log.progress.back().FrameNumber, 30, 2);
  EXPECT_GT(log.progress.back().CurrentSize, 0);
}

} // namespace
} // namespace tarvo::test
