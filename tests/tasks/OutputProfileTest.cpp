/*
 * Checks the conversion profile's choice tables: device defaults, the labels of each list, the
 * values list indices stand for, format extensions, and bit rates that fall back to the source's.
 * It also checks SizeConfig, the frame size table read from sizeconfig.txt in the application
 * folder. The table falls back to its built-in lines when the file is unusable. It turns a frame
 * size index into either a table line or the source's own "w*h". Indices are positions in the
 * label lists, and in most lists 0 is Auto.
 */
#include "tasks/OutputProfile.h"
#include "core/TextFile.h"
#include "i18n/Language.h"
#include "tasks/SizeConfig.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::tasks;
using test::TempDir;

namespace {

// The application folder, from which the size table and the language files are loaded.
const std::string kExeDir = std::string(TARVO_APP_DIR) + "/";

// Compares all twelve profile fields that appear in the table below.
bool sameProfile(const OutputProfile &a, const OutputProfile &b) {
  return a.Device == b.Device && a.Format == b.Format && a.VideoCodec == b.VideoCodec &&
         a.FrameSize == b.FrameSize && a.VideoBitRate == b.VideoBitRate &&
         a.FrameRate == b.FrameRate && a.Aspect == b.Aspect && a.AudioCodec == b.AudioCodec &&
         a.SampleRate == b.SampleRate && a.AudioBitRate == b.AudioBitRate &&
         a.Channels == b.Channels && a.Volume == b.Volume;
}

TEST(DeviceDefaults, EachDeviceGetsItsProfile) {
  //                 dev  fmt vc fs vbr fps asp ac sr abr ch vol
  const OutputProfile mobile{0, 0, 3, 0, 3, 2, 0, 3, 4, 4, 2, 0};
  const OutputProfile pad{1, 0, 3, 0, 5, 3, 0, 3, 4, 4, 2, 0};
  const OutputProfile pc{2, 0, 3, 9, 6, 3, 0, 3, 4, 4, 0, 0};
  const std::pair<uint8_t, OutputProfile> cases[] = {{0, mobile}, {1, pad}, {2, pc}};
  for (const auto &[device, expected] : cases) {
    OutputProfile p;
    ApplyDeviceDefaults(p, device);
    EXPECT_TRUE(sameProfile(p, expected)) << int(device);
  }
}

TEST(DeviceDefaults, FormatReturnsToMp4AndPcLeavesChannelsAndVolume) {
  OutputProfile p;
  p.Format = FormatMKV;
  p.Channels = 1;
  p.Volume = 7;
  // PC puts the format back to MP4 but keeps channels 1 and volume 7, though a fresh PC profile
  // has Auto channels; Pad then sets stereo and still leaves the volume.
  ApplyDeviceDefaults(p, DevicePC);
  EXPECT_EQ(p.Format, FormatMP4);
  EXPECT_EQ(p.Channels, 1);
  EXPECT_EQ(p.Volume, 7);
  ApplyDeviceDefaults(p, DevicePad);
  EXPECT_EQ(p.Channels, 2);
  EXPECT_EQ(p.Volume, 7);
}

TEST(ChoiceLists, LabelsInIndexOrder) {
  // An empty language file name restores the built-in English labels.
  i18n::SetLangFile("");
  EXPECT_EQ(DeviceLabels(), (std::vector<std::string>{"Mobile", "PAD", "PC"}));
  EXPECT_EQ(FormatLabels(),
            (std::vector<std::string>{"MP4", "AVI", "FLV", "WMV", "RMVB", "MKV", "WebM",
                                      "MPG(DVD - MPEG2)", "MP3(Audio Only)"}));
  EXPECT_EQ(VideoCodecLabels(), (std::vector<std::string>{"Auto", "Divx", "Xvid", "X264"}));
  EXPECT_EQ(VideoBitRateLabels(),
            (std::vector<std::string>{"Auto", "200", "400", "500", "700", "900", "1200", "1500",
                                      "2000", "3000"}));
  EXPECT_EQ(FrameRateLabels(), (std::vector<std::string>{"Auto", "10", "15", "25", "30"}));
  EXPECT_EQ(AspectLabels(), (std::vector<std::string>{"Auto", "4:3", "16:9", "37:20", "47:20"}));
  EXPECT_EQ(AudioCodecLabels(), (std::vector<std::string>{"Auto", "AC3", "MP3", "AAC"}));
  EXPECT_EQ(SampleRateLabels(),
            (std::vector<std::string>{"Auto", "8000", "11025", "22050", "44100"}));
  EXPECT_EQ(AudioBitRateLabels(),
            (std::vector<std::string>{"Auto", "64", "80", "96", "128", "160", "192", "256"}));
  EXPECT_EQ(ChannelLabels(), (std::vector<std::string>{"Auto", "Mono", "Stereo"}));
  const auto volume = VolumeLabels();
  // Volume has Auto plus ten steps, from 10 to 100 per cent.
  ASSERT_EQ(volume.size(), 11u);
  EXPECT_EQ(volume[0], "Auto");
  EXPECT_EQ(volume[1], "10");
  EXPECT_EQ(volume[10], "100");
}

TEST(ChoiceLists, TranslatedLabelsFollowTheLanguage) {
  std::string lang;
  // Reads the German language file from the application folder.
  ASSERT_EQ(i18n::LoadLanguage(kExeDir, "German", lang), i18n::LoadResult::Loaded);
  EXPECT_EQ(FormatLabels()[FormatMP3], "MP3(Nur Audio)");
  EXPECT_EQ(DeviceLabels(), (std::vector<std::string>{"Handy", "Tablet", "PC"}));
  EXPECT_EQ(ChannelLabels()[2], "Stereo");
  // Restores English so the tests that follow see the built-in labels.
  i18n::SetLangFile("");
}

TEST(ChoiceLists, ValuesOfIndices) {
  EXPECT_EQ(VideoCodecValue(1), "divx");
  EXPECT_EQ(VideoCodecValue(3), "x264");
  EXPECT_EQ(AudioCodecValue(3), "aac");
  EXPECT_EQ(AspectValue(4), "47:20");
  EXPECT_EQ(FrameRateValue(2), 15);
  EXPECT_EQ(SampleRateValue(2), 11025);
  EXPECT_EQ(ChannelCount(1), 1);
  EXPECT_EQ(ChannelCount(2), 2);
  EXPECT_EQ(VolumePercent(1), 10);
  EXPECT_EQ(VolumePercent(10), 100);
  // Auto and indices outside a list resolve to nothing.
  for (int index : {0, -1, 11, 1000}) {
    EXPECT_EQ(VideoCodecValue(index), "") << index;
    EXPECT_EQ(VideoBitRateKbps(index), 0) << index;
    EXPECT_EQ(VolumePercent(index), 0) << index;
    EXPECT_EQ(ChannelCount(index), 0) << index;
  }
}

TEST(ChoiceLists, FormatsAndExtensions) {
  const std::tuple<uint8_t, const char *, const char *> cases[] = {
      {FormatMP4, "MP4", ".mp4"},    {FormatAVI, "AVI", ".avi"},
      {FormatFLV, "FLV", ".flv"},    {FormatWMV, "WMV", ".wmv"},
      {FormatRMVB, "RMVB", ".rm"},   {FormatMKV, "MKV", ".mkv"},
      {FormatWebM, "WebM", ".webm"}, {FormatMPG, "MPG", ".mpg"},
      {FormatMP3, "MP3", ".mp3"},    {9, "", ""},
  };
  // RMVB is written with the ".rm" extension, and format 9, one past MP3, has neither a label nor
  // an extension.
  for (const auto &[format, label, extension] : cases) {
    EXPECT_EQ(FormatListLabel(format), label);
    EXPECT_EQ(FormatExtension(format), extension);
  }
}

TEST(ProfileBitRates, IndexOrSourceRate) {
  const struct {
    int32_t video, audio;
    int64_t videoBps, audioBps;
  } cases[] = {
      {0, 0, 812345, 96000},   {1, 1, 200000, 64000},  {6, 4, 1200000, 128000},
      {9, 7, 3000000, 256000}, {10, 8, 812345, 96000}, {-1, -1, 812345, 96000},
  };
  // Index 0 (Auto) and indices outside the lists (10 for video, 8 for audio, -1) keep the source's
  // rate. Other indices take the list's kbit/s times 1000, so video 6 ("1200") gives 1 200 000
  // bit/s.
  for (const auto &c : cases) {
    OutputProfile p;
    p.VideoBitRate = c.video;
    p.AudioBitRate = c.audio;
    EXPECT_EQ(VideoBitRateOf(p, 812345), c.videoBps) << c.video;
    EXPECT_EQ(AudioBitRateOf(p, 96000), c.audioBps) << c.audio;
  }
}

TEST(SizeConfig, ShippedTableHasUsefulSizes) {
  const SizeConfig shipped = SizeConfig::load(kExeDir + "sizeconfig.txt");
  ASSERT_GE(shipped.lines().size(), 12u);
  EXPECT_EQ(shipped.lines(), SizeConfig::builtIn().lines());
  EXPECT_FALSE(ParseFrameSize(shipped.lines()[0]));
  for (std::size_t i = 1; i < shipped.lines().size(); ++i) {
    const auto size = ParseFrameSize(shipped.lines()[i]);
    ASSERT_TRUE(size) << shipped.lines()[i];
    EXPECT_EQ(size->width % 2 + size->height % 2, 0) << shipped.lines()[i];
  }
  const auto pc = ParseFrameSize(shipped.lines()[9]);
  EXPECT_EQ(pc->width, 1280);
  EXPECT_EQ(pc->height, 720);
}

TEST(SizeConfig, FrameSizeTextOfANewTask) {
  const SizeConfig sizes = SizeConfig::load(kExeDir + "sizeconfig.txt");
  for (uint8_t device : {DeviceMobile, DevicePad, DevicePC}) {
    OutputProfile p;
    ApplyDeviceDefaults(p, device);
    // Frame size 0, used by mobile and pad, gives the source's own "640*360"; PC's index 9 gives
    // the table's 1280x720 line as written.
    const std::string text = sizes.frameSizeText(p.FrameSize, 640, 360);
    EXPECT_EQ(text, device == DevicePC ? sizes.lines()[9] : "640*360") << int(device);
  }
}

TEST(SizeConfig, IndexWithoutALineResolvesLikeIndexZero) {
  const SizeConfig shortTable = SizeConfig::fromLines({"Original", "320x240"});
  // Index 1 has a line; 0, indices past the end and negative ones all fall back to the source's
  // "1920*1080".
  EXPECT_EQ(shortTable.frameSizeText(1, 1920, 1080), "320x240");
  for (int index : {0, 2, 9, -4})
    EXPECT_EQ(shortTable.frameSizeText(index, 1920, 1080), "1920*1080") << index;
}

TEST(SizeConfig, UnusableFilesGiveTheBuiltInTable) {
  TempDir dir;
  // A file with a NUL byte, a 17 MiB file, an empty file and a missing one each give the built-in
  // table.
  const std::string binary = dir.write("binary.txt", std::string("640x480\0\x01\x02", 10));
  const std::string huge = dir.write("huge.txt", std::string(17 * 1024 * 1024, '1'));
  const std::string empty = dir.write("empty.txt", "");
  for (const std::string &file : {binary, huge, empty, dir.file("missing.txt")})
    EXPECT_EQ(SizeConfig::load(file).lines(), SizeConfig::builtIn().lines()) << file;
}

TEST(SizeConfig, ReadsEveryEncodingLineByLine) {
  TempDir dir;
  const std::string text = "Eigene Größe\r\n320x240 klein\r\n1280x720";
  for (auto encoding :
       {app::TextEncoding::Utf16LeBom, app::TextEncoding::Utf8Bom, app::TextEncoding::Utf8}) {
    // The same text in UTF-16LE with BOM, UTF-8 with BOM and plain UTF-8 gives the same lines,
    // split at CRLF, with the non-ASCII text kept.
    const std::string file = dir.write("sizes.txt", app::encodeText(text, encoding));
    EXPECT_EQ(SizeConfig::load(file).lines(),
              (std::vector<std::string>{"Eigene Größe", "320x240 klein", "1280x720"}));
  }
}

TEST(SizeConfig, ParsesTheSizeAtTheStartOfALine) {
  const std::tuple<const char *, int, int> good[] = {
      {"1280x720 HD 720p", 1280, 720}, {"320x240", 320, 240}, {"720x576 DVD x PAL", 720, 576}};
  for (const auto &[line, w, h] : good) {
    const auto size = ParseFrameSize(line);
    ASSERT_TRUE(size) << line;
    EXPECT_EQ(size->width, w);
    EXPECT_EQ(size->height, h);
  }
  // Only digits, a lowercase x and digits at the very start of the line are accepted. An uppercase
  // X, a missing, zero or negative part, spaces, a stray letter and an overlong width all fail.
  for (const char *line : {"", "Original size", "1280X720", "x720", "1280x", "0x720", "1280x-720",
                           "99999x720", "1280 x 720", "12a0x720"})
    EXPECT_FALSE(ParseFrameSize(line)) << line;
}

} // namespace
