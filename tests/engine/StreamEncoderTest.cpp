// The encoding stage hands video frames to an encoder on a thread of its own and codes sound on
// the sender's: every frame comes back as a packet in order, the end comes after the last one, the
// frames are let go, and an encoder's error reaches the sender without blocking it.

#include "engine/binding/FFLoad.h"
#include "engine/pipeline/FFEnc.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace tarvo {
namespace {

class StreamEncoderTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(TFFLoader::Instance().Load(EncoderLibraries)) << TFFLoader::Instance().LastError();
  }
  void TearDown() override {
    ff::av_packet_free(&packet_);
    for (AVFrame *&frame : frames_)
      ff::av_frame_free(&frame);
  }

  void openVideo(int width, int height) {
    ASSERT_EQ(encoder_.create(ff::avcodec_find_encoder_by_name("mpeg4")), 0);
    AVCodecContext *context = encoder_.context();
    context->width = width;
    context->height = height;
    context->pix_fmt = AV_PIX_FMT_YUV420P;
    context->time_base = {1, 25};
    context->gop_size = 1;
    ASSERT_EQ(encoder_.open(nullptr), 0);
  }

  void openAudio() {
    ASSERT_EQ(encoder_.create(ff::avcodec_find_encoder_by_name("aac")), 0);
    AVCodecContext *context = encoder_.context();
    context->sample_rate = 44100;
    context->sample_fmt = AV_SAMPLE_FMT_FLTP;
    ff::av_channel_layout_default(&context->ch_layout, 2);
    context->time_base = {1, 44100};
    ASSERT_EQ(encoder_.open(nullptr), 0);
  }

  AVFrame *videoFrame(int64_t pts) {
    AVFrame *frame = ff::av_frame_alloc();
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = encoder_.context()->width;
    frame->height = encoder_.context()->height;
    EXPECT_EQ(ff::av_frame_get_buffer(frame, 0), 0);
    for (int plane = 0; plane < 3; ++plane)
      std::memset(frame->data[plane], int(pts * 20 + plane * 60) & 0xff,
                  size_t(frame->linesize[plane]) * (plane ? frame->height / 2 : frame->height));
    frame->pts = pts;
    frames_.push_back(frame);
    return frame;
  }

  AVFrame *audioFrame(int samples) {
    AVFrame *frame = ff::av_frame_alloc();
    frame->format = AV_SAMPLE_FMT_FLTP;
    frame->sample_rate = 44100;
    frame->nb_samples = samples;
    ff::av_channel_layout_default(&frame->ch_layout, 2);
    EXPECT_EQ(ff::av_frame_get_buffer(frame, 0), 0);
    for (int plane = 0; plane < 2; ++plane)
      std::memset(frame->data[plane], 0, sizeof(float) * samples);
    frame->pts = 0;
    frames_.push_back(frame);
    return frame;
  }

  // Takes every packet ready now (after the end: every packet left); answers the last code.
  int collect(std::vector<int64_t> &pts) {
    int ret;
    while ((ret = encoder_.receive(packet_)) >= 0) {
      pts.push_back(packet_->pts);
      ff::av_packet_unref(packet_);
    }
    return ret;
  }

  StreamEncoder encoder_;
  AVPacket *packet_ = ff::av_packet_alloc();
  std::vector<AVFrame *> frames_;
};

TEST_F(StreamEncoderTest, EveryFrameComesOutInOrderThenTheEndAndTheFramesAreLetGo) {
  openVideo(64, 48);
  std::vector<int64_t> pts;
  for (int64_t i = 0; i < 12; ++i) {
    ASSERT_EQ(encoder_.send(videoFrame(i)), 0);
    ASSERT_EQ(collect(pts), AVERROR(EAGAIN));
  }
  ASSERT_EQ(encoder_.send(nullptr), 0);
  EXPECT_EQ(collect(pts), AVERROR_EOF);
  EXPECT_EQ(encoder_.receive(packet_), AVERROR_EOF);
  EXPECT_EQ(encoder_.send(nullptr), AVERROR_EOF);
  const std::vector<int64_t> expected = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  EXPECT_EQ(pts, expected);
  // the encoding side holds no reference any more: each frame is ours alone again
  for (AVFrame *frame : frames_) {
    uint8_t *const before = frame->data[0];
    ASSERT_EQ(ff::av_frame_make_writable(frame), 0);
    EXPECT_EQ(frame->data[0], before) << "frame " << frame->pts << " is still shared";
  }
}

TEST_F(StreamEncoderTest, AnEncoderErrorReachesTheSenderWhoIsNeverBlockedByIt) {
  openVideo(64, 48);
  // a timestamp that does not grow: the encoder refuses the frame on its thread, and a later
  // frame hears of it however small the queue
  ASSERT_EQ(encoder_.send(videoFrame(0)), 0);
  ASSERT_EQ(encoder_.send(videoFrame(0)), 0);
  int ret = 0;
  for (int64_t i = 1; i < 9 && ret == 0; ++i)
    ret = encoder_.send(videoFrame(i));
  EXPECT_LT(ret, 0);
  EXPECT_EQ(encoder_.send(nullptr), ret);
  std::vector<int64_t> pts;
  EXPECT_EQ(collect(pts), ret);
  encoder_.close();
}

TEST_F(StreamEncoderTest, SoundIsCodedAsItIsSentSoItsErrorComesBackAtOnce) {
  openAudio();
  const int frameSize = encoder_.fixedFrameSize();
  ASSERT_GT(frameSize, 0);
  std::vector<int64_t> pts;
  ASSERT_EQ(encoder_.send(audioFrame(frameSize)), 0);
  // more samples than the encoder takes in one frame
  EXPECT_EQ(encoder_.send(audioFrame(frameSize * 2)), AVERROR(EINVAL));
  EXPECT_EQ(encoder_.send(audioFrame(frameSize)), AVERROR(EINVAL));
  EXPECT_EQ(encoder_.send(nullptr), AVERROR(EINVAL));
  EXPECT_EQ(collect(pts), AVERROR(EINVAL));
  encoder_.close();
}

TEST_F(StreamEncoderTest, ClosingWithFramesStillWaitingReturnsAndDropsThem) {
  openVideo(320, 240);
  for (int64_t i = 0; i < 6; ++i)
    ASSERT_EQ(encoder_.send(videoFrame(i)), 0);
  encoder_.close();
  EXPECT_FALSE(encoder_.isOpen());
  for (AVFrame *frame : frames_) {
    uint8_t *const before = frame->data[0];
    ASSERT_EQ(ff::av_frame_make_writable(frame), 0);
    EXPECT_EQ(frame->data[0], before) << "frame " << frame->pts << " is still shared";
  }
}

} // namespace
} // namespace tarvo
