// The decoding stage runs a video decoder on a thread of its own and an audio decoder on the
// sender's: frames come out in the order of their packets and then the end, a sender that takes no
// frames is told to take them instead of being left waiting, and a packet that cannot be decoded
// gives its error in its place while the packets after it still decode.

#include "engine/binding/FFLoad.h"
#include "engine/pipeline/FFDec.h"
#include "engine/pipeline/FFDemux.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <iterator>
#include <vector>

namespace tarvo {
namespace {

constexpr int64_t kError = -1; // an error's place among the timestamps

class StreamDecoderTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(TFFLoader::Instance().Load(EncoderLibraries)) << TFFLoader::Instance().LastError();
  }
  void TearDown() override {
    ff::av_frame_free(&frame_);
    for (AVPacket *&packet : packets_)
      ff::av_packet_free(&packet);
  }

  // Twenty raw pictures, one packet each: a packet's size alone tells the decoder whether it
  // holds a whole picture.
  void openRawClip() {
    openClip({"-f", "lavfi", "-i", "testsrc2=size=32x24:rate=10", "-frames:v", "20", "-c:v",
              "rawvideo", "-pix_fmt", "yuv420p"});
  }

  // Twenty packets of raw stereo samples; one byte is less than a sample.
  void openRawSound() {
    openClip({"-f", "lavfi", "-i", "sine=sample_rate=8000:samples_per_frame=400", "-t", "1", "-ac",
              "2", "-c:a", "pcm_s16le"});
  }

  void openClip(std::vector<std::string> ffmpegArgs) {
    const std::string path = dir_.file("raw.nut");
    ffmpegArgs.push_back(path);
    ASSERT_EQ(test::runFfmpeg(ffmpegArgs).exitCode, 0);
    std::string error;
    AVDictionary *options = nullptr;
    ASSERT_EQ(input_.open(path, "", &options, AV_NOPTS_VALUE, {}, error), 0) << error;
    ff::av_dict_free(&options);
    ASSERT_EQ(decoder_.open(input_.context()->streams[0], error), 0) << error;
    AVPacket *packet = ff::av_packet_alloc();
    for (; input_.read(packet) >= 0; packet = ff::av_packet_alloc())
      packets_.push_back(packet);
    ff::av_packet_free(&packet);
    ASSERT_EQ(packets_.size(), 20u);
  }

  // Takes every frame ready now (after the end: every frame left); answers the last code.
  int collect(std::vector<int64_t> &pts) {
    int ret;
    while ((ret = decoder_.receive(frame_)) != AVERROR(EAGAIN) && ret != AVERROR_EOF) {
      pts.push_back(ret < 0 ? kError : frame_->pts);
      ff::av_frame_unref(frame_);
    }
    return ret;
  }

  // Sends a packet (nullptr: the end), taking frames only when told to.
  void send(const AVPacket *packet, std::vector<int64_t> &pts, int &toldToTake) {
    int ret;
    while ((ret = decoder_.send(packet)) == AVERROR(EAGAIN)) {
      ++toldToTake;
      collect(pts);
    }
    EXPECT_EQ(ret, 0);
  }

  // Sends every packet then the end, and takes what is left.
  std::vector<int64_t> decodeAll(int &toldToTake) {
    std::vector<int64_t> pts;
    for (const AVPacket *packet : packets_)
      send(packet, pts, toldToTake);
    send(nullptr, pts, toldToTake);
    EXPECT_EQ(collect(pts), AVERROR_EOF);
    EXPECT_EQ(decoder_.send(nullptr), AVERROR_EOF);
    return pts;
  }

  test::TempDir dir_;
  InputFile input_;
  StreamDecoder decoder_;
  std::vector<AVPacket *> packets_;
  AVFrame *frame_ = ff::av_frame_alloc();
};

TEST_F(StreamDecoderTest, FramesComeInOrderThenTheEndAndASenderTakingNoneIsToldTo) {
  openRawClip();
  int toldToTake = 0;
  const std::vector<int64_t> pts = decodeAll(toldToTake);
  std::vector<int64_t> expected;
  for (const AVPacket *packet : packets_)
    expected.push_back(packet->pts);
  EXPECT_EQ(pts, expected);
  // the frames waiting are bounded: twenty pictures do not all fit
  EXPECT_GT(toldToTake, 0);
}

TEST_F(StreamDecoderTest, APacketThatCannotBeDecodedGivesItsErrorInItsPlace) {
  openRawClip();
  packets_[5]->size /= 2;
  std::vector<int64_t> expected;
  for (const AVPacket *packet : packets_)
    expected.push_back(packet == packets_[5] ? kError : packet->pts);
  int toldToTake = 0;
  EXPECT_EQ(decodeAll(toldToTake), expected);
}

size_t threadCount() {
  const std::filesystem::directory_iterator tasks("/proc/self/task");
  return static_cast<size_t>(std::distance(begin(tasks), end(tasks)));
}

TEST_F(StreamDecoderTest, SoundDecodesOnTheSendersThreadInOrderWithErrorsInTheirPlace) {
  const size_t threadsBefore = threadCount();
  openRawSound();
  EXPECT_EQ(threadCount(), threadsBefore);
  packets_[5]->size = 1;
  std::vector<int64_t> expected;
  for (const AVPacket *packet : packets_)
    expected.push_back(packet == packets_[5] ? kError : packet->pts);
  int toldToTake = 0;
  EXPECT_EQ(decodeAll(toldToTake), expected);
  // each packet is decoded as it is sent: nothing waits for the sender to take frames
  EXPECT_EQ(toldToTake, 0);
}

} // namespace
} // namespace tarvo
