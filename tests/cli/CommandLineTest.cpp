/*
 * Checks ParseCommandLine, which turns argument words into a TParseResult holding either the
 * parsed TCommandLine options or a one-line error text. The tests compare the chosen indices,
 * strings and flags, or the start of the error, against fixed expectations. An empty Error marks
 * success.
 */
#include "cli/CommandLine.h"

#include <gtest/gtest.h>

namespace tarvo::cli {
namespace {

TEST(CommandLine, DefaultsAndFiles) {
  // The second word keeps its space: each argument becomes one file entry, in the order given.
  TParseResult r = ParseCommandLine({"a.avi", "b c.mkv"});
  ASSERT_EQ(r.Error, "");
  // With no options the device index is 0, and the optional choices below stay unset, so they test
  // false.
  EXPECT_EQ(r.Options.Device, 0);
  EXPECT_FALSE(r.Options.Format);
  EXPECT_FALSE(r.Options.Profile.VideoBitRate);
  EXPECT_FALSE(r.Options.OutDir);
  EXPECT_FALSE(r.Options.Overwrite);
  EXPECT_EQ(r.Options.Files, (std::vector<std::string>{"a.avi", "b c.mkv"}));
}

TEST(CommandLine, EveryParameterMapsToItsProfileIndex) {
  // Options appear both with a separate value word and in --name=value form. The lone "--" ends
  // option parsing, so the next word is taken as a file even though it starts with dashes.
  TParseResult r = ParseCommandLine({"--device",
                                     "pc",
                                     "--format=webm",
                                     "--video-codec",
                                     "xvid",
                                     "--frame-size",
                                     "4",
                                     "--video-bitrate",
                                     "3000",
                                     "--frame-rate",
                                     "30",
                                     "--aspect",
                                     "37:20",
                                     "--audio-codec",
                                     "ac3",
                                     "--sample-rate",
                                     "11025",
                                     "--audio-bitrate=64",
                                     "--channels",
                                     "mono",
                                     "--volume",
                                     "100",
                                     "--out",
                                     "/tmp/o",
                                     "--no-overwrite",
                                     "--watermark",
                                     "w.png",
                                     "--at",
                                     "5,7",
                                     "--dry-run",
                                     "--",
                                     "--odd-name.mp4"});
  ASSERT_EQ(r.Error, "");
  const TCommandLine &o = r.Options;
  // Each named value is expected to become its position in that option's list of choices; for
  // example, pc becomes 2 and webm becomes 6.
  EXPECT_EQ(o.Device, 2);
  EXPECT_EQ(o.Format, 6);
  const TProfileChoice &p = o.Profile;
  EXPECT_EQ(p.VideoCodec, 2);
  EXPECT_EQ(p.FrameSize, 4);
  EXPECT_EQ(p.VideoBitRate, 9);
  EXPECT_EQ(p.FrameRate, 4);
  EXPECT_EQ(p.Aspect, 3);
  EXPECT_EQ(p.AudioCodec, 1);
  EXPECT_EQ(p.SampleRate, 2);
  EXPECT_EQ(p.AudioBitRate, 1);
  EXPECT_EQ(p.Channels, 1);
  EXPECT_EQ(p.Volume, 10);
  EXPECT_EQ(o.OutDir, "/tmp/o");
  // --no-overwrite clears the flag, and --overwrite below sets it.
  EXPECT_EQ(o.Overwrite, false);
  EXPECT_EQ(o.WatermarkFile, "w.png");
  // --at 5,7 is split at the comma into the X and Y positions.
  EXPECT_EQ(o.WatermarkX, 5);
  EXPECT_EQ(o.WatermarkY, 7);
  EXPECT_TRUE(o.DryRun);
  EXPECT_EQ(o.Files, (std::vector<std::string>{"--odd-name.mp4"}));
  EXPECT_EQ(ParseCommandLine({"--overwrite", "x"}).Options.Overwrite, true);
  EXPECT_EQ(ParseCommandLine({"--video-codec", "auto", "x"}).Options.Profile.VideoCodec, 0);
}

TEST(CommandLine, VersionAndHelpNeedNoFiles) {
  // --version and --help succeed with no file, although an empty argument list otherwise gives an
  // error.
  EXPECT_EQ(ParseCommandLine({"--version"}).Error, "");
  EXPECT_TRUE(ParseCommandLine({"--version"}).Options.Version);
  EXPECT_TRUE(ParseCommandLine({"--help"}).Options.Help);
}

// Every case except the empty list and the bare --out adds a file "a", so the error comes from the
// option and not from a missing input. The cases cover unknown names, values outside the list,
// wrong case, signs, trailing characters, a format that needs another device, and options that
// need each other.
TEST(CommandLine, BadArgumentsGiveOneLineErrors) {
  struct Case {
    std::vector<std::string> args;
    const char *error;
  } cases[] = {
      {{}, "no input file given"},
      {{"--device", "tv", "a"}, "invalid value 'tv' for --device (expected mobile|pad|pc)"},
      {{"--format", "mov", "a"}, "invalid value 'mov' for --format"},
      {{"--format", "avi", "a"}, "--format avi needs --device pc"},
      {{"--video-bitrate", "250", "a"}, "invalid value '250' for --video-bitrate"},
      {{"--volume", "55", "a"}, "invalid value '55' for --volume"},
      {{"--channels", "Stereo", "a"}, "invalid value 'Stereo' for --channels"},
      {{"--frame-size", "-1", "a"}, "invalid value '-1' for --frame-size"},
      {{"--frame-size", "3x", "a"}, "invalid value '3x' for --frame-size"},
      {{"--at", "5;5", "--watermark", "w", "a"}, "invalid value '5;5' for --at"},
      {{"--at", "5,5", "a"}, "--at needs --watermark"},
      {{"--watermark", "w.png", "a"}, "--watermark needs --at X,Y"},
      {{"--out"}, "--out needs a value"},
      {{"--out=", "a"}, "--out needs a value"},
      {{"--dry-run=yes", "a"}, "--dry-run takes no value"},
      {{"--frobnicate", "a"}, "unknown option --frobnicate"},
      {{"-x", "a"}, "unknown option -x"},
  };
  for (const Case &c : cases) {
    TParseResult r = ParseCommandLine(c.args);
    // A find result of 0 means the error starts with the expected text, so more detail may follow
    // it.
    EXPECT_EQ(r.Error.find(c.error), 0u) << c.error << " / got: " << r.Error;
    EXPECT_EQ(r.Error.find('\n'), std::string::npos);
  }
}

} // namespace
} // namespace tarvo::cli
