/*
 * Tests for the FFmpeg-backed decoder TFFDecoder. The suite loads the FFmpeg libraries once and
 * makes its clips with the ffmpeg tool into a temporary directory that every test shares. It
 * checks what LoadFile reports about format, streams and metadata, how Decode steps through the
 * pictures to the end of the stream, how CopyToBitmap converts a picture, and the message each
 * failure leaves in LastErrorMessage. A derived fixture listens on a loopback port to show that
 * playlists and URLs never make the engine open other files or connect out. Standalone tests cover
 * the I/O interrupt callback and FormatFileSize.
 */
#include "engine/binding/FFApi.h"
#include "engine/binding/FFException.h"
#include "engine/binding/FFInterrupt.h"
#include "engine/binding/FFLoad.h"
#include "engine/binding/FFLog.h"
#include "engine/binding/FFUtils.h"
#include "engine/pipeline/FFFormatConverter.h"
#include "engine/probe/FFDecode.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

#include <arpa/inet.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>
#include <netinet/in.h>
#include <random>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace tarvo {
namespace {

namespace fs = std::filesystem;

// Media made once for the whole suite: short clips at small sizes.
class DecoderTest : public ::testing::Test {
protected:
  // Runs once before the suite's first test: the libraries must be loaded before any decoder
  // works. Log events are raised on the thread that logs rather than posted to the main thread.
  static void SetUpTestSuite() {
    ASSERT_TRUE(TFFLoader::Instance().Load(DecoderLibraries)) << TFFLoader::Instance().LastError();
    TFFLogger::Logger().SetTriggerEventInMainThread(false);
    // The directory is static and on the heap so the clips made here outlive each test.
    // TearDownTestSuite deletes it.
    dir_ = new test::TempDir;
    // One second of 160x120 video at 10 fps plus a 440 Hz tone; -shortest ends the file with the
    // shorter stream. The title metadata is read back by DescribesAVideoFile.
    Make({"-f", "lavfi", "-i", "testsrc2=s=160x120:r=10:d=1", "-f", "lavfi", "-i",
          "sine=f=440:r=44100:d=1", "-c:v", "mpeg4", "-c:a", "aac", "-metadata", "title=Probe clip",
          "-shortest", Media("clip.mp4")});
    // Solid red at the highest quality (-q:v 1), so the colour checks can use tight bounds.
    Make({"-f", "lavfi", "-i", "color=c=red:s=64x48:r=5:d=1", "-c:v", "mpeg4", "-q:v", "1",
          "-pix_fmt", "yuv420p", Media("red.avi")});
    // A single JPEG frame, opened through the image2 demuxer.
    Make({"-f", "lavfi", "-i", "testsrc2=s=64x48", "-frames:v", "1", Media("still.jpg")});
    Make({"-f", "lavfi", "-i", "sine=d=1", "-c:a", "pcm_s16le", Media("tone.wav")});
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  static void Make(const std::vector<std::string> &args) {
    // A failed ASSERT here returns only from Make, but the failure is still recorded against the
    // running test, with the tool's output attached.
    const test::ProcessResult made = test::runFfmpeg(args);
    ASSERT_EQ(made.exitCode, 0) << made.output;
  }
  static std::string Media(const std::string &name) { return dir_->file(name); }

  static test::TempDir *dir_;
};
test::TempDir *DecoderTest::dir_ = nullptr;

TEST_F(DecoderTest, DescribesAVideoFile) {
  TFFDecoder decoder;
  const std::string file = Media("clip.mp4");
  ASSERT_TRUE(decoder.LoadFile(file)) << decoder.LastErrorMessage();
  // The demuxer's short and long names as FFmpeg reports them.
  EXPECT_EQ(decoder.FormatName(), "mov,mp4,m4a,3gp,3g2,mj2");
  EXPECT_EQ(decoder.FormatLongName(), "QuickTime / MOV");
  EXPECT_EQ(decoder.FileSize(), static_cast<int64_t>(fs::file_size(file)));
  EXPECT_EQ(decoder.StreamCount(), 2);
  EXPECT_EQ(decoder.VideoStreamCount(), 1);
  EXPECT_EQ(decoder.AudioStreamCount(), 1);
  EXPECT_EQ(decoder.SubtitleStreamCount(), 0);
  // Stream indexes follow the file's order, video first and audio second; -1 means there is no
  // stream of that kind.
  EXPECT_EQ(decoder.FirstVideoStreamIndex(), 0);
  EXPECT_EQ(decoder.FirstAudioStreamIndex(), 1);
  EXPECT_EQ(decoder.FirstSubtitleStreamIndex(), -1);

  const TVideoStreamInfo video = decoder.GetVideoStreamInfo();
  EXPECT_EQ(video.Width, 160);
  EXPECT_EQ(video.Height, 120);
  // The frame rate comes as a fraction, and 10 / 1 must give exactly 10.
  EXPECT_EQ(video.FrameRateNum / double(video.FrameRateDen), 10.0);
  EXPECT_EQ(video.PixelFormat, AV_PIX_FMT_YUV420P);
  EXPECT_NE(video.CodecDescription.find("mpeg4"), std::string::npos) << video.CodecDescription;
  // DurationUs is in microseconds and must be within 10% of the one second requested.
  EXPECT_NEAR(video.DurationUs, 1000000, 100000);

  const TAudioStreamInfo audio = decoder.GetAudioStreamInfo();
  EXPECT_EQ(audio.SampleRate, 44100);
  EXPECT_EQ(audio.Channels, 1);
  EXPECT_NE(audio.CodecDescription.find("aac"), std::string::npos);

  const TFileStreamInfo info = decoder.GetFileStreamInfo();
  EXPECT_NEAR(info.Duration, 1000000, 100000);
  EXPECT_EQ(info.Title, "Probe clip");
  // A file without year metadata gives 0, while a decoder with no file loaded gives -1.
  EXPECT_EQ(info.Year, 0);
  EXPECT_GT(info.BitRate, 0);

  const std::string text = decoder.FileInfoText();
  // Each fragment of the dump is matched as a substring, so the fields around it may vary.
  for (const std::string &line :
       {"File Name: " + file + "\n", std::string("Format Name: mov,mp4,m4a,3gp,3g2,mj2\n"),
        std::string("Format Long Name: QuickTime / MOV\n"),
        "File Size: " + FormatFileSize(decoder.FileSize()) + "\n", std::string("Metadata:\n"),
        std::string("  title           : Probe clip\n"), std::string("Duration: 00:00:01.0"),
        std::string("  Stream #0[0x1](und): Video: mpeg4"),
        std::string(", 10 fps, 10 tbr, 10240 tbn"),
        std::string("  Stream #1[0x2](und): Audio: aac")})
    EXPECT_NE(text.find(line), std::string::npos) << "missing " << line << " in\n" << text;
}

TEST_F(DecoderTest, InfoTextListsChaptersAndPrograms) {
  // An FFMETADATA file holding one chapter from 0 to 500 ms titled Opening, which -map_chapters 1
  // copies into the MKV.
  const std::string chapters =
      dir_->write("chapters.txt",
                  ";FFMETADATA1\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=500\ntitle=Opening\n");
  Make({"-f", "lavfi", "-i", "testsrc2=s=64x48:r=5:d=1", "-i", chapters, "-map", "0",
        "-map_chapters", "1", "-c:v", "mpeg4", Media("chapters.mkv")});
  // MPEG-TS output carries a program and PID-style stream ids such as 0x100.
  Make({"-f", "lavfi", "-i", "testsrc2=s=64x48:r=5:d=1", "-c:v", "mpeg2video", "-f", "mpegts",
        Media("program.ts")});
  const struct {
    const char *file;
    std::vector<std::string> lines;
  } cases[] = {
      {"chapters.mkv",
       {"Chapter #0: start 0.000000, end 0.500000\n", "  Metadata:\n",
        "    title           : Opening\n", "  Stream #0: Video: mpeg4"}},
      {"program.ts", {"Program 1 \n", "  Stream #0[0x100]: Video: mpeg2video"}},
  };
  for (const auto &row : cases) {
    TFFDecoder decoder;
    ASSERT_TRUE(decoder.LoadFile(Media(row.file))) << decoder.LastErrorMessage();
    const std::string text = decoder.FileInfoText();
    for (const std::string &line : row.lines)
      EXPECT_NE(text.find(line), std::string::npos) << "missing " << line << " in\n" << text;
  }
}

TEST_F(DecoderTest, StreamQueriesReportWrongIndexesAndKinds) {
  TFFDecoder decoder;
  ASSERT_TRUE(decoder.LoadFile(Media("clip.mp4")));
  const struct {
    int index;
    const char *message;
  } video[] = {{7, "stream index #7 is invalid."},
               {-2, "stream index #-2 is invalid."},
               {1, "stream #1 is not video stream."}};
  for (const auto &row : video) {
    // A bad index gives Width -1 and sets the message. Decode with the same index must report the
    // identical message.
    EXPECT_EQ(decoder.GetVideoStreamInfo(row.index).Width, -1);
    EXPECT_EQ(decoder.LastErrorMessage(), row.message);
    EXPECT_FALSE(decoder.Decode(row.index));
    EXPECT_EQ(decoder.LastErrorMessage(), row.message);
  }
  // The kind check also works the other way: stream 0 is video, not audio.
  EXPECT_EQ(decoder.GetAudioStreamInfo(0).SampleRate, -1);
  EXPECT_EQ(decoder.LastErrorMessage(), "stream #0 is not audio stream.");
}

TEST_F(DecoderTest, WithoutAFileEverythingAnswersTheDefaults) {
  TFFDecoder decoder;
  EXPECT_EQ(decoder.FormatName(), "");
  // The message is already set before any load.
  EXPECT_EQ(decoder.LastErrorMessage(), "file not loaded.");
  EXPECT_EQ(decoder.FileInfoText(), "");
  EXPECT_FALSE(decoder.Decode());
  EXPECT_EQ(decoder.StreamCount(), -1);
  EXPECT_EQ(decoder.FileSize(), -1);
  const TFileStreamInfo info = decoder.GetFileStreamInfo();
  EXPECT_EQ(info.Duration, -1);
  EXPECT_EQ(info.Year, -1);
  const TVideoStreamInfo video = decoder.GetVideoStreamInfo();
  // Defaults use -1 for unknown values but 1 for denominators.
  EXPECT_EQ(video.SampleAspectDen, 1);
  EXPECT_EQ(video.DisplayAspectRatio, -1.0f);

  ASSERT_TRUE(decoder.LoadFile(Media("clip.mp4")));
  // CloseFile returns every query to the no-file defaults.
  decoder.CloseFile();
  EXPECT_EQ(decoder.VideoStreamCount(), -1);
  EXPECT_EQ(decoder.ForcedFormat(), "");
}

TEST_F(DecoderTest, DecodesEveryPictureThenDrainsAndReportsTheEnd) {
  TFFDecoder decoder;
  ASSERT_TRUE(decoder.LoadFile(Media("clip.mp4")));
  // ffprobe's frame count is the reference, so the test does not depend on how many pictures the
  // encoder wrote for one second.
  const int expected = std::stoi(test::probeEntry(Media("clip.mp4"), "stream=nb_frames", "v:0"));
  int pictures = 0;
  int64_t lastPts = -1;
  while (decoder.Decode()) {
    ++pictures;
    // PicturePTS is in microseconds and must strictly increase. At 10 fps pictures are 100000
    // apart, so with 10 pictures the last is 900000.
    EXPECT_GT(decoder.PicturePTS(), lastPts);
    lastPts = decoder.PicturePTS();
  }
  EXPECT_EQ(pictures, expected);
  EXPECT_EQ(lastPts, (expected - 1) * 100000); // 10 fps from 0
  // Once drained, Decode returns false with this message, and later calls keep doing so.
  EXPECT_EQ(decoder.LastErrorMessage(), "stream eof reached.");
  EXPECT_FALSE(decoder.Decode());
  EXPECT_EQ(decoder.LastErrorMessage(), "stream eof reached.");
  // The last picture stays available.
  TBitmap bitmap;
  // The last decoded picture can still be copied after the end of the stream.
  EXPECT_TRUE(decoder.CopyToBitmap(bitmap));
}

TEST_F(DecoderTest, CopiesThePictureIntoABitmap) {
  TFFDecoder decoder;
  ASSERT_TRUE(decoder.LoadFile(Media("red.avi")));
  TBitmap bitmap;
  // Copying before any Decode fails, because no picture exists yet.
  EXPECT_FALSE(decoder.CopyToBitmap(bitmap));
  EXPECT_EQ(decoder.LastErrorMessage(), "picture not ready, please decode first");
  ASSERT_TRUE(decoder.Decode());
  for (int bitsPixel : {24, 32}) {
    // The output depth is set on the converter, and the same picture is copied at both 24 and 32
    // bits.
    decoder.Converter().SetBitsPixel(bitsPixel);
    ASSERT_TRUE(decoder.CopyToBitmap(bitmap)) << decoder.LastErrorMessage();
    EXPECT_EQ(bitmap.Width(), 64);
    EXPECT_EQ(bitmap.Height(), 48);
    EXPECT_EQ(bitmap.BitsPixel(), bitsPixel);
    for (int y : {0, 24, 47}) {
      // Column 32 is found from bytes per pixel: offset 32 * 24 / 8 = 96 at 24 bits and 128 at 32
      // bits.
      const uint8_t *pixel = bitmap.Row(y) + 32 * bitsPixel / 8;
      EXPECT_LT(pixel[0], 20) << "blue at row " << y; // rows are B G R (A)
      EXPECT_LT(pixel[1], 20) << "green at row " << y;
      // After YUV-to-RGB conversion the red is near 255 but not exact, hence the bounds.
      EXPECT_GT(pixel[2], 235) << "red at row " << y;
    }
  }
}

TEST_F(DecoderTest, AStillImageRepeatsItsPicture) {
  TFFDecoder decoder;
  ASSERT_TRUE(decoder.LoadFile(Media("still.jpg"))) << decoder.LastErrorMessage();
  EXPECT_EQ(decoder.FormatName(), "image2");
  ASSERT_TRUE(decoder.Decode());
  const AVFrame *picture = decoder.Picture();
  const uint8_t *pixels = picture->data[0];
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(decoder.Decode()) << decoder.LastErrorMessage();
    // Further Decode calls still succeed for the still, instead of reaching the end of the stream,
    // and the pixel buffer stays the same.
    EXPECT_EQ(decoder.Picture()->data[0], pixels);
  }
  TBitmap bitmap;
  EXPECT_TRUE(decoder.CopyToBitmap(bitmap));
  EXPECT_EQ(bitmap.Width(), 64);
}

TEST_F(DecoderTest, AnAudioFileHasNoVideoStream) {
  TFFDecoder decoder;
  ASSERT_TRUE(decoder.LoadFile(Media("tone.wav")));
  EXPECT_EQ(decoder.VideoStreamCount(), 0);
  EXPECT_EQ(decoder.AudioStreamCount(), 1);
  const TVideoStreamInfo video = decoder.GetVideoStreamInfo();
  // Asking for video info on an audio file sets this message and returns the default info.
  EXPECT_EQ(decoder.LastErrorMessage(), "no video stream.");
  EXPECT_EQ(video.Width, -1);
  EXPECT_EQ(video.FrameRateDen, 1);
  EXPECT_FALSE(decoder.Decode());
  EXPECT_EQ(decoder.LastErrorMessage(), "no video stream.");
  EXPECT_EQ(decoder.GetAudioStreamInfo().SampleRate, 44100);
}

// The first picture of a file as the command-line tool shows it (turned by its display matrix),
// as B G R rows.
std::string shownFirstPicture(const std::string &file) {
  // The ffmpeg tool applies the display matrix by default. Raw bgr24 output is width * height * 3
  // bytes with no row padding.
  return test::runProcess({"ffmpeg", "-v", "error", "-i", file, "-frames:v", "1", "-f", "rawvideo",
                           "-pix_fmt", "bgr24", "-"})
      .output;
}

// A phone's portrait clip is stored on its side with a display matrix that turns it: the probe
// gives the size, the shape and the picture the user will see, which is what the conversion
// makes of it.
TEST_F(DecoderTest, APictureTurnedByItsDisplayMatrixIsDescribedUpright) {
  // 160x120 pixels shown 16:9: stored pixels are 4:3 wide
  Make({"-f", "lavfi", "-i", "testsrc2=s=160x120:r=10:d=0.3", "-c:v", "mpeg4", "-q:v", "2",
        "-aspect", "16:9", Media("stored.mp4")});
  // At 90 and 270 degrees the width and height swap and the display aspect turns over: 16:9
  // becomes 9:16.
  const struct {
    const char *degrees;
    int width, height;
    int aspectNum, aspectDen;
  } cases[] = {{"0", 160, 120, 16, 9},
               {"90", 120, 160, 9, 16},
               {"180", 160, 120, 16, 9},
               {"270", 120, 160, 9, 16}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.degrees);
    const std::string turned = Media(std::string("turned") + c.degrees + ".mp4");
    // Stream copy with rotate metadata leaves the pixels untouched and only sets the display
    // matrix; the probe that follows confirms the stored size stays 160x120.
    Make({"-i", Media("stored.mp4"), "-c", "copy", "-metadata:s:v:0",
          std::string("rotate=") + c.degrees, turned});
    ASSERT_EQ(test::probeEntry(turned, "stream=width,height", "v:0"), "160\n120");
    TFFDecoder decoder;
    ASSERT_TRUE(decoder.LoadFile(turned)) << decoder.LastErrorMessage();
    const TVideoStreamInfo video = decoder.GetVideoStreamInfo();
    EXPECT_EQ(video.Width, c.width);
    EXPECT_EQ(video.Height, c.height);
    EXPECT_EQ(video.DisplayAspectNum, c.aspectNum);
    EXPECT_EQ(video.DisplayAspectDen, c.aspectDen);
    ASSERT_TRUE(decoder.Decode()) << decoder.LastErrorMessage();
    TBitmap bitmap;
    ASSERT_TRUE(decoder.CopyToBitmap(bitmap)) << decoder.LastErrorMessage();
    ASSERT_EQ(bitmap.Width(), c.width);
    ASSERT_EQ(bitmap.Height(), c.height);
    const std::string shown = shownFirstPicture(turned);
    ASSERT_EQ(shown.size(), size_t(c.width * c.height * 3));
    // the same decoder output converted to RGB twice: only rounding may differ
    long difference = 0;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width * 3; ++x)
        difference += std::abs(int(bitmap.Row(y)[x]) - int(uint8_t(shown[(y * c.width) * 3 + x])));
    // The mean absolute difference per byte must stay under 3. Both sides convert the same decoded
    // picture, so a wrong turn or mirror would far exceed it.
    EXPECT_LT(double(difference) / double(shown.size()), 3.0);
  }
}

TEST_F(DecoderTest, AForcedFormatIsUsedAndAnUnknownOneRefused) {
  TFFDecoder decoder;
  // An unknown forced format fails with a message that names the format.
  EXPECT_FALSE(decoder.LoadFile(Media("tone.wav"), "nosuchformat"));
  EXPECT_EQ(decoder.LastErrorMessage(), "Unknown input format: nosuchformat");
  ASSERT_TRUE(decoder.LoadFile(Media("tone.wav"), "wav"));
  EXPECT_EQ(decoder.ForcedFormat(), "wav");
  // Forcing the wrong demuxer fails to open rather than misreading the file.
  EXPECT_FALSE(decoder.LoadFile(Media("tone.wav"), "mpegts"));
  EXPECT_FALSE(decoder.LastErrorMessage().empty());
}

TEST_F(DecoderTest, UnusedFormatOptionsAreReported) {
  std::vector<std::string> lines;
  // The logger is global, so the hook is removed after loading to keep later logging out of this
  // test's vector.
  TFFLogger::Logger().SetOnLog([&](const TLogSource *, uint64_t, TLogLevel,
                                   const std::string &text) { lines.push_back(text); });
  TFFDecoder decoder;
  // An option no demuxer uses is not an error: the load succeeds and the unused option is logged.
  decoder.SetFormatOption("no_such_option", "1");
  EXPECT_TRUE(decoder.LoadFile(Media("tone.wav")));
  TFFLogger::Logger().SetOnLog(nullptr);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Option no_such_option not found, ignored."),
            lines.end());
}

TEST_F(DecoderTest, AnAttachedContextIsDescribedButNeitherDecodedNorClosed) {
  TFFDecoder owner;
  ASSERT_TRUE(owner.LoadFile(Media("clip.mp4")));
  TFFDecoder attached;
  // Attach borrows the owner's context. The attached decoder can describe it, but Decode throws,
  // and CloseFile only detaches without closing the owner's file.
  attached.Attach(owner.FormatContext());
  EXPECT_EQ(attached.StreamCount(), 2);
  EXPECT_EQ(attached.GetVideoStreamInfo().Width, 160);
  EXPECT_THROW(attached.Decode(), FFmpegException);
  attached.CloseFile();
  EXPECT_EQ(attached.StreamCount(), -1);
  EXPECT_TRUE(owner.Decode()) << "the owner's file must stay open";
}

TEST_F(DecoderTest, TheProbeEventSeesTheDecoderAndItsContext) {
  TFFDecoder decoder;
  TCustomDecoder *sender = nullptr;
  AVFormatContext *context = nullptr;
  // The callback fires inside LoadFile before stream info is read. It receives the decoder and the
  // same context that LoadFile then keeps.
  decoder.SetOnBeforeFindStreamInfo([&](TCustomDecoder *from, AVFormatContext *probed) {
    sender = from;
    context = probed;
  });
  ASSERT_TRUE(decoder.LoadFile(Media("tone.wav")));
  EXPECT_EQ(sender, &decoder);
  EXPECT_EQ(context, decoder.FormatContext());
}

TEST_F(DecoderTest, BadInputGivesFalseWithAMessage) {
  const std::string clip = test::readFile(Media("clip.mp4"));
  std::string randomBytes(4096, '\0');
  // A fixed seed makes the random bytes the same on every run.
  std::mt19937 random(7);
  for (char &byte : randomBytes)
    byte = static_cast<char>(random());
  // A directory named like a media file.
  fs::create_directory(dir_->file("folder.mp4"));
  const struct {
    const char *name;
    std::string path;
  } cases[] = {
      {"zero bytes", dir_->write("empty.mp4", "")},
      {"truncated", dir_->write("truncated.mp4", clip.substr(0, clip.size() / 3))},
      {"random bytes", dir_->write("random.mp4", randomBytes)},
      {"unreadable", "/proc/self/mem"}, // a regular file whose reads fail, even for root
      {"nonexistent", dir_->file("missing.mp4")},
      {"directory", dir_->file("folder.mp4")},
  };
  for (const auto &row : cases) {
    TFFDecoder decoder;
    EXPECT_FALSE(decoder.LoadFile(row.path)) << row.name;
    // rfind at position 0 returns 0 only when the message starts with the path followed by ": ".
    EXPECT_EQ(decoder.LastErrorMessage().rfind(row.path + ": ", 0), 0u)
        << row.name << ": " << decoder.LastErrorMessage();
    EXPECT_EQ(decoder.StreamCount(), -1) << row.name;
  }
}

// A playlist that names other files or network addresses: opening it must read nothing else.
class DecoderConfinementTest : public DecoderTest {
protected:
  // secret.ts is the file the playlists point at. The listener binds loopback port 0, the system
  // picks a free port, and getsockname reads it back.
  void SetUp() override {
    Make({"-f", "lavfi", "-i", "testsrc2=s=64x48:r=10:d=1", "-c:v", "mpeg2video", "-f", "mpegts",
          Media("secret.ts")});
    // Non-blocking, so accept in SomeoneConnected returns at once when nobody has connected.
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ASSERT_EQ(bind(listener_, reinterpret_cast<sockaddr *>(&address), length), 0);
    ASSERT_EQ(listen(listener_, 4), 0);
    getsockname(listener_, reinterpret_cast<sockaddr *>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  void TearDown() override { close(listener_); }

  // A one-segment HLS playlist whose only entry is the given path or URL.
  static std::string Playlist(const std::string &entry) {
    return "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXT-X-MEDIA-SEQUENCE:0\n#EXTINF:1.0,\n" + entry +
           "\n#EXT-X-ENDLIST\n";
  }
  // A pending connection on the listener means something tried to reach the port.
  bool SomeoneConnected() const {
    const int connection = accept(listener_, nullptr, nullptr);
    if (connection < 0)
      return false;
    close(connection);
    return true;
  }

  int listener_ = -1;
  int port_ = 0;
};

TEST_F(DecoderConfinementTest, APlaylistCannotReachOtherFilesOrTheNetwork) {
  const std::string local = dir_->write("local.m3u8", Playlist(Media("secret.ts")));
  // The fixture is sound: FFmpeg's own tool follows the playlist into the other file.
  ASSERT_NE(test::probeEntry(local, "stream=codec_name").find("mpeg2video"), std::string::npos);

  const std::string network = "http://127.0.0.1:" + std::to_string(port_) + "/segment.ts";
  // FFmpeg's playlist reader itself blocks some names; the rest must be refused by the engine.
  const struct {
    const char *name;
    std::string path;
    bool refusedByEngine;
  } cases[] = {
      {"local segment", local, true},
      {"network segment", dir_->write("network.m3u8", Playlist(network)), true},
      {"playlist in an avi", dir_->write("trick.avi", Playlist(Media("secret.ts"))), true},
      {"nested protocol",
       dir_->write("nested.m3u8", Playlist("concat:" + network + "|file:" + Media("secret.ts"))),
       false},
      {"passwd", dir_->write("passwd.m3u8", Playlist("/etc/passwd")), false},
  };
  for (const auto &row : cases) {
    TFFDecoder decoder;
    const bool loaded = decoder.LoadFile(row.path);
    EXPECT_FALSE(loaded) << row.name;
    const std::string refused = row.path + ": refused to open \"";
    // Refusals by the engine start with the path followed by ": refused to open \"". The other
    // cases only need the path prefix.
    EXPECT_EQ(decoder.LastErrorMessage().rfind(row.refusedByEngine ? refused : row.path + ": ", 0),
              0u)
        << row.name << ": " << decoder.LastErrorMessage();
    EXPECT_FALSE(decoder.Decode()) << row.name;
    // Nothing may even try to connect, whether or not the load failed.
    EXPECT_FALSE(SomeoneConnected()) << row.name;
  }
}

TEST_F(DecoderConfinementTest, OnlyLocalFilesOpen) {
  TFFDecoder decoder;
  const std::string url = "http://127.0.0.1:" + std::to_string(port_) + "/clip.mp4";
  // An http URL is refused, and no connection reaches the listener.
  EXPECT_FALSE(decoder.LoadFile(url));
  EXPECT_FALSE(SomeoneConnected());
  // A colon in a file name never selects a protocol.
  const std::string colon = dir_->file("concat:odd name.wav");
  fs::copy_file(Media("tone.wav"), colon, fs::copy_options::overwrite_existing);
  // A file named "concat:odd name.wav" opens as a plain local file.
  EXPECT_TRUE(decoder.LoadFile(colon)) << decoder.LastErrorMessage();
}

TEST_F(DecoderTest, APictureAboveTheSizeLimitIsRefused) {
  const std::string data(4096, '\x80');
  const struct {
    const char *name;
    std::string path;
    const char *message;
  } cases[] = {
      // The size is known only by decoding the picture: probing refuses to, so it stays unknown.
      {"pgm", dir_->write("huge.pgm", "P5\n16000 16000\n255\n" + data),
       "frame size of codec is invalid."},
      {"y4m", dir_->write("huge.y4m", "YUV4MPEG2 W16000 H16000 F25:1 Ip C420jpeg\nFRAME\n" + data),
       "frame size 16000x16000 is above the limit of 67108864 pixels."},
  };
  for (const auto &row : cases) {
    TFFDecoder decoder;
    // Both files load; the refusal comes only from Decode.
    ASSERT_TRUE(decoder.LoadFile(row.path)) << row.name << ": " << decoder.LastErrorMessage();
    EXPECT_FALSE(decoder.Decode()) << row.name;
    EXPECT_EQ(decoder.LastErrorMessage(), row.message) << row.name;
  }
}

TEST(InterruptTest, AbortsOnlyAfterTheTimeoutOrWhenCanceled) {
  // Only libavutil is needed for the interrupt callback.
  ASSERT_TRUE(TFFLoader::Instance().Load(LibrarySet(libAVUtil)));
  TFFDecoder owner;
  TIOInterrupt interrupt(&owner, false);
  AVIOInterruptCB callback = interrupt.Callback();
  // The callback follows the AVIOInterruptCB rule: 0 lets the I/O go on and nonzero aborts it.
  // With no operation started it returns 0.
  EXPECT_EQ(callback.callback(callback.opaque), 0) << "no operation in progress";
  interrupt.Start();
  // Start without a timeout never times out.
  EXPECT_EQ(callback.callback(callback.opaque), 0) << "no timeout set";
  interrupt.SetTimeoutMs(5);
  interrupt.Start();
  EXPECT_EQ(callback.callback(callback.opaque), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // Sleeping 20 ms exceeds the 5 ms timeout, so the callback now aborts.
  EXPECT_EQ(callback.callback(callback.opaque), 1);
  interrupt.SetTimeoutMs(0);
  interrupt.Start();
  // Cancel aborts even with no timeout set.
  interrupt.Cancel();
  EXPECT_EQ(callback.callback(callback.opaque), 1);
}

TEST(FormatFileSizeTest, UsesBinaryUnitsAboveEachLimit) {
  // A value of exactly 1024 of a unit stays in the smaller unit, and one byte more moves up: 1025
  // gives 1025 / 1024, which rounds to 1.00 KB. GB is the largest unit, so 5 << 40 bytes prints
  // 5120.00 GB.
  const struct {
    int64_t bytes;
    const char *text;
  } rows[] = {{0, "0 Byte"},           {1024, "1024 Byte"},
              {1025, "1.00 KB"},       {1048576, "1024.00 KB"},
              {1048577, "1.00 MB"},    {1073741824, "1024.00 MB"},
              {1073741825, "1.00 GB"}, {int64_t(5) << 40, "5120.00 GB"}};
  for (const auto &row : rows)
    EXPECT_EQ(FormatFileSize(row.bytes), row.text) << row.bytes;
}

} // namespace
} // namespace tarvo
