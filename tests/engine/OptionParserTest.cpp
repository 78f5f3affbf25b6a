/*
 * Tests the option parser against its row table and against the results of parsing. Strict parsing
 * of command strings fills per-file options and global settings, sends unknown names to library
 * dictionaries, and runs handlers that turn one option into others. Strict mode raises an error
 * text and lenient mode logs it and goes on. The tests also cover preset text and files, stream
 * maps, and per-stream filtering over in-memory format contexts. The fixture records every log
 * line through the logger's callback so tests can assert on warnings and errors, and FailureOf
 * returns the text a strict parse raises.
 */
#include "engine/binding/FFException.h"
#include "engine/binding/FFLoad.h"
#include "engine/binding/FFLog.h"
#include "engine/options/FFmpegOpt.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <mutex>
#include <set>

namespace tarvo {
namespace {

// Loads FFmpeg and records the lines the parser logs.
class OptionParserTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(TFFLoader::Instance().Load(EncoderLibraries)) << TFFLoader::Instance().LastError();
    TFFLogger &logger = TFFLogger::Logger();
    // Turned off so lines reach lines_ without depending on main-thread delivery; TearDown turns
    // it back on.
    logger.SetTriggerEventInMainThread(false);
    // Debug level so the preset-file test can find its llDebug lines.
    logger.SetLogLevel(llDebug);
    logger.SetOnLog([this](const TLogSource *, uint64_t, TLogLevel level, const std::string &text) {
      // The lock guards lines_, which the callback appends to and Logged and CountLogged read.
      std::lock_guard guard(mutex_);
      lines_.emplace_back(level, text);
    });
  }
  void TearDown() override {
    // The callback is cleared first because it captures this. The level and delivery mode are then
    // set back to llInfo and main-thread delivery for later tests.
    TFFLogger::Logger().SetOnLog(nullptr);
    TFFLogger::Logger().SetLogLevel(llInfo);
    TFFLogger::Logger().SetTriggerEventInMainThread(true);
  }

  // Needs both the level and the whole text to match.
  bool Logged(TLogLevel level, const std::string &text) {
    std::lock_guard guard(mutex_);
    for (const auto &[lineLevel, lineText] : lines_)
      if (lineLevel == level && lineText == text)
        return true;
    return false;
  }

  int CountLogged(const std::string &prefix) {
    std::lock_guard guard(mutex_);
    int count = 0;
    for (const auto &line : lines_)
      count += line.second.rfind(prefix, 0) == 0;
    return count;
  }

  // The message strict parsing raises, or "" when it raises nothing.
  std::string FailureOf(const std::string &options) {
    TCustomFFmpegOpt parser;
    try {
      parser.ParseOptions(options);
    } catch (const FFmpegException &e) {
      // Also checks that the parser keeps the raised text in LastErrorMessage.
      EXPECT_EQ(parser.LastErrorMessage, e.what());
      return e.what();
    }
    // An empty result means the parse raised nothing.
    return "";
  }

  std::mutex mutex_;
  std::vector<std::pair<TLogLevel, std::string>> lines_;
};

// Flattens a specifier list into specifier and text pairs. Strings pass through and numbers go
// through std::to_string, so a stored double 3 becomes "3.000000".
std::vector<std::pair<std::string, std::string>> Entries(const TSpecifierList &list) {
  std::vector<std::pair<std::string, std::string>> entries;
  for (const TSpecifierOpt &entry : list)
    entries.emplace_back(
        entry.Specifier,
        std::visit(
            [](const auto &value) {
              if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>)
                return value;
              else
                return std::to_string(value);
            },
            entry.Value));
  return entries;
}

using Pairs = std::vector<std::pair<std::string, std::string>>;

// -- the table ------------------------------------------------------------------------------

TEST(OptionTable, HasEveryRowInItsOrder) {
  // Every row name in table order, so adding, dropping or moving a row fails this test.
  const std::vector<std::string> expected = {"L",
                                             "h",
                                             "?",
                                             "help",
                                             "-help",
                                             "version",
                                             "formats",
                                             "codecs",
                                             "decoders",
                                             "encoders",
                                             "bsfs",
                                             "protocols",
                                             "filters",
                                             "pix_fmts",
                                             "layouts",
                                             "sample_fmts",
                                             "loglevel",
                                             "v",
                                             "debug",
                                             "fdebug",
                                             "report",
                                             "max_alloc",
                                             "cpuflags",
                                             "f",
                                             "i",
                                             "y",
                                             "n",
                                             "c",
                                             "codec",
                                             "pre",
                                             "map",
                                             "map_channel",
                                             "map_metadata",
                                             "map_chapters",
                                             "t",
                                             "t_microsecond",
                                             "fs",
                                             "ss",
                                             "ss_microsecond",
                                             "itsoffset",
                                             "itsoffset_microsecond",
                                             "itsscale",
                                             "timestamp",
                                             "metadata",
                                             "dframes",
                                             "benchmark",
                                             "benchmark_all",
                                             "progress",
                                             "timelimit",
                                             "dump",
                                             "hex",
                                             "re",
                                             "target",
                                             "vsync",
                                             "async",
                                             "adrift_threshold",
                                             "copyts",
                                             "copytb",
                                             "dts_delta_threshold",
                                             "dts_error_threshold",
                                             "xerror",
                                             "copyinkf",
                                             "copypriorss",
                                             "frames",
                                             "tag",
                                             "q",
                                             "qscale",
                                             "profile",
                                             "filter",
                                             "filter_complex",
                                             "stats",
                                             "attach",
                                             "dump_attachment",
                                             "vframes",
                                             "r",
                                             "s",
                                             "aspect",
                                             "pix_fmt",
                                             "bits_per_raw_sample",
                                             "croptop",
                                             "cropbottom",
                                             "cropleft",
                                             "cropright",
                                             "padtop",
                                             "padbottom",
                                             "padleft",
                                             "padright",
                                             "padcolor",
                                             "intra",
                                             "vn",
                                             "vdt",
                                             "rc_override",
                                             "vcodec",
                                             "sameq",
                                             "same_quant",
                                             "timecode",
                                             "pass",
                                             "passlogfile",
                                             "deinterlace",
                                             "psnr",
                                             "vstats",
                                             "vstats_file",
                                             "vf",
                                             "intra_matrix",
                                             "inter_matrix",
                                             "top",
                                             "dc",
                                             "vtag",
                                             "qphist",
                                             "force_fps",
                                             "streamid",
                                             "force_key_frames",
                                             "b",
                                             "aframes",
                                             "aq",
                                             "ar",
                                             "ac",
                                             "an",
                                             "acodec",
                                             "atag",
                                             "vol",
                                             "sample_fmt",
                                             "channel_layout",
                                             "af",
                                             "sn",
                                             "scodec",
                                             "stag",
                                             "fix_sub_duration",
                                             "vc",
                                             "tvstd",
                                             "isync",
                                             "muxdelay",
                                             "muxpreload",
                                             "bsf",
                                             "absf",
                                             "vbsf",
                                             "apre",
                                             "vpre",
                                             "spre",
                                             "fpre",
                                             "dcodec",
                                             "dn",
                                             "vhook",
                                             "VideoHookBitsPixel",
                                             "TimeStart",
                                             "timestart",
                                             "TimeLength",
                                             "timelength",
                                             "AudioHook",
                                             "VideoInputHook",
                                             "VideoOutputHook",
                                             "FrameInputHook",
                                             "FrameOutputHook",
                                             "Join",
                                             "default"};
  std::vector<std::string> names;
  for (const TOptionDef &def : TCustomFFmpegOpt::OptionTable())
    names.push_back(def.Name);
  EXPECT_EQ(names, expected);
  // A set as large as the list means no name repeats.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
}

// A row's value type must be the type of the field it writes, or its value would be dropped.
TEST(OptionTable, TargetsMatchTheirTypeFlags) {
  for (const TOptionDef &def : TCustomFFmpegOpt::OptionTable()) {
    SCOPED_TRACE(def.Name);
    // Keeps only the value-type bits of the flags.
    const unsigned types = def.Flags & (OPT_STRING | OPT_BOOL | OPT_INT | OPT_INT64 | OPT_FLOAT |
                                        OPT_DOUBLE | OPT_TIME);
    // A handler row parses its argument itself, so it carries no value type.
    if (std::holds_alternative<TOptionHandler>(def.Target)) {
      EXPECT_EQ(types, 0u);
      continue;
    }
    // Every other row names exactly one value type; __builtin_popcount is a GCC and Clang builtin.
    ASSERT_EQ(__builtin_popcount(types), 1);
    const bool specifier = def.Flags & OPT_SPECIFIER;
    // The specifier flag must go together with a target that is a specifier list in the per-file
    // options.
    EXPECT_EQ(specifier, std::holds_alternative<TSpecifierList TOptionsContext::*>(def.Target));
    if (specifier)
      continue;
    // OPT_OFFSET marks a per-file target in TOptionsContext, otherwise the target is in
    // TGlobalSettings.
    const bool perFile = def.Flags & OPT_OFFSET;
    const TOptionTarget &t = def.Target;
    bool matches = false;
    // Boolean and int rows share int fields. Int64, time and string rows only have per-file
    // fields, so such a row without OPT_OFFSET fails.
    if (types & (OPT_BOOL | OPT_INT))
      matches = perFile ? std::holds_alternative<int TOptionsContext::*>(t)
                        : std::holds_alternative<int TGlobalSettings::*>(t);
    else if (types & OPT_FLOAT)
      matches = perFile ? std::holds_alternative<float TOptionsContext::*>(t)
                        : std::holds_alternative<float TGlobalSettings::*>(t);
    else if (types & (OPT_INT64 | OPT_TIME))
      matches = perFile && std::holds_alternative<int64_t TOptionsContext::*>(t);
    else if (types & OPT_STRING)
      matches = perFile && std::holds_alternative<std::string TOptionsContext::*>(t);
    EXPECT_TRUE(matches);
  }
}

// -- main paths -----------------------------------------------------------------------------

TEST_F(OptionParserTest, BitRatesPerStreamTypeAndTheAmbiguousForm) {
  TCustomFFmpegOpt parser;
  // Both explicit forms go straight to the codec dictionary under their own names and raise no
  // warning.
  parser.ParseOptions("-b:a 128k -b:v 500k");
  EXPECT_EQ(parser.Options().CodecOptions.Entries(), (Pairs{{"b:a", "128k"}, {"b:v", "500k"}}));
  EXPECT_FALSE(Logged(llWarning, "Please use -b:a or -b:v, -b is ambiguous"));

  TCustomFFmpegOpt ambiguous;
  ambiguous.ParseOptions("-b 500k");
  // A bare -b is stored as b:v and logs the ambiguity warning.
  EXPECT_EQ(ambiguous.Options().CodecOptions.Entries(), (Pairs{{"b:v", "500k"}}));
  EXPECT_TRUE(Logged(llWarning, "Please use -b:a or -b:v, -b is ambiguous"));
}

TEST_F(OptionParserTest, QuotedFilterChainAndOptionsWithoutArgument) {
  TCustomFFmpegOpt parser;
  // The quoted filter chain stays one argument, comma included. ParseOptions also logs its whole
  // input at info level.
  parser.ParseOptions("-sn -vf \"scale=640:480,yadif\" -an -vcodec mpeg4");
  const TOptionsContext &o = parser.Options();
  EXPECT_EQ(Entries(o.Filters), (Pairs{{"v", "scale=640:480,yadif"}}));
  EXPECT_EQ(o.SubtitleDisable, 1);
  EXPECT_EQ(o.AudioDisable, 1);
  EXPECT_EQ(Entries(o.CodecNames), (Pairs{{"v", "mpeg4"}}));
  EXPECT_TRUE(Logged(llInfo, "ParseOptions: -sn -vf \"scale=640:480,yadif\" -an -vcodec mpeg4"));
}

TEST_F(OptionParserTest, NoPrefixOnlyNegatesBooleans) {
  TCustomFFmpegOpt parser;
  // The "no" form clears a Boolean set earlier in the same string, and the last one wins.
  parser.ParseOptions("-sn -nosn -y -noy");
  EXPECT_EQ(parser.Options().SubtitleDisable, 0);
  EXPECT_EQ(parser.Settings().FileOverwrite, 0);
  // "-nof" is not -f: a non-Boolean row has no "no" form, so it is tried as a library option
  EXPECT_EQ(FailureOf("-nof mp4"), "Unrecognized option \"nof\"\nFailed to set value \"mp4\" for "
                                   "option \"nof\"");
}

TEST_F(OptionParserTest, TimeStartAndTimeLengthTakeSeconds) {
  TCustomFFmpegOpt parser;
  // Seconds become microseconds: 12.5 gives 12500000, and 0.0000015 gives a whole count of 2.
  parser.ParseOptions("-TimeStart 12.5 -timelength 0.0000015");
  EXPECT_EQ(parser.Options().StartTime, 12500000);
  EXPECT_EQ(parser.Options().RecordingTime, 2);
  TCustomFFmpegOpt lower;
  lower.ParseOptions("-timestart 3 -TimeLength 1.25");
  EXPECT_EQ(lower.Options().StartTime, 3000000);
  EXPECT_EQ(lower.Options().RecordingTime, 1250000);

  // A comma is not taken as a decimal point, and nan is refused.
  EXPECT_EQ(FailureOf("-TimeStart 12,5"), "'12,5' is not a valid floating point value\nFailed to "
                                          "set value \"12,5\" for option \"TimeStart\"");
  EXPECT_NE(FailureOf("-TimeLength nan").find("'nan' is not a valid floating point value"),
            std::string::npos);
  // names are case-sensitive: the capital form is no row and no library option either
  EXPECT_EQ(FailureOf("-TIMESTART 1").rfind("Unrecognized option \"TIMESTART\"", 0), 0u);
}

TEST_F(OptionParserTest, RecordingTimeOfAnInputCarriesOverToTheOutput) {
  TCustomFFmpegOpt parser;
  // ResetOptions(true) closes an input file. The -t value of 10 s (10000000 µs) is kept for the
  // next output with a warning, while -ss and -f go back to their defaults.
  parser.ParseOptions("-t 10 -ss 2 -f mp4");
  parser.ResetOptions(true);
  EXPECT_EQ(parser.Options().RecordingTime, 10000000);
  EXPECT_EQ(parser.Options().StartTime, kOptNoTime);
  EXPECT_EQ(parser.Options().Format, "");
  EXPECT_TRUE(Logged(llWarning, "-t is not an input option, keeping it for the next output; "
                                "consider fixing your command line."));
  // Closing an output drops the kept duration too.
  parser.ResetOptions(false);
  EXPECT_EQ(parser.Options().RecordingTime, kOptUnlimited);
}

TEST_F(OptionParserTest, ResetRestoresTheDefaultsOfAFreshFile) {
  TCustomFFmpegOpt parser;
  // Sets per-file limits, library dictionaries and codec names that ResetOptions(false) must put
  // back.
  parser.ParseOptions("-fs 1000 -muxdelay 2 -map_chapters 1 -threads 2 -fflags +genpts "
                      "-sws_flags lanczos -c:v mpeg4");
  parser.ResetOptions(false);
  const TOptionsContext &o = parser.Options();
  // The defaults are an unlimited size, a 0.7 s mux delay, INT_MAX chapters, empty codec and
  // format dictionaries, and a scaler dictionary holding bicubic.
  EXPECT_EQ(o.LimitFilesize, kOptUnlimited);
  EXPECT_FLOAT_EQ(o.MuxMaxDelay, 0.7f);
  EXPECT_EQ(o.ChaptersInputFile, INT_MAX);
  EXPECT_TRUE(o.CodecOptions.Empty());
  EXPECT_TRUE(o.FormatOptions.Empty());
  EXPECT_EQ(o.ScalerOptions.Entries(), (Pairs{{"sws_flags", "bicubic"}}));
  EXPECT_TRUE(o.CodecNames.empty());
}

TEST_F(OptionParserTest, TypedValuesReachTheirTargets) {
  TCustomFFmpegOpt parser;
  parser.ParseOptions("-ar 44.1k -ac 2 -r:v 15000/1001 -s 640x480 -aspect 16:9 -tag:v DIVX "
                      "-c:a aac -t 1:02.5 -ss 00:00:03 -vol 512 -fs 1M -itsscale:0 1.5 "
                      "-adrift_threshold 0.25 -frames:v 30 -q:a 4 -y -dn -vtag XVID -dc 9");
  const TOptionsContext &o = parser.Options();
  const TGlobalSettings &g = parser.Settings();
  // A value with no specifier is stored under "".
  EXPECT_EQ(Entries(o.AudioSampleRates), (Pairs{{"", "44100"}}));
  EXPECT_EQ(Entries(o.AudioChannels), (Pairs{{"", "2"}}));
  EXPECT_EQ(Entries(o.FrameRates), (Pairs{{"v", "15000/1001"}}));
  EXPECT_EQ(Entries(o.FrameSizes), (Pairs{{"", "640x480"}}));
  EXPECT_EQ(Entries(o.FrameAspectRatios), (Pairs{{"", "16:9"}}));
  EXPECT_EQ(Entries(o.CodecTags), (Pairs{{"v", "DIVX"}, {"v", "XVID"}}));
  EXPECT_EQ(Entries(o.CodecNames), (Pairs{{"a", "aac"}}));
  EXPECT_EQ(o.RecordingTime, 62500000);
  EXPECT_EQ(o.StartTime, 3000000);
  EXPECT_EQ(o.LimitFilesize, 1000000);
  ASSERT_EQ(o.TsScale.size(), 1u);
  // TsScale entries hold doubles and MaxFrames entries hold int64 values.
  EXPECT_DOUBLE_EQ(o.TsScale[0].Double(), 1.5);
  ASSERT_EQ(o.MaxFrames.size(), 1u);
  EXPECT_EQ(o.MaxFrames[0].Int64(), 30);
  ASSERT_EQ(o.QScale.size(), 1u);
  EXPECT_EQ(o.QScale[0].Specifier, "a");
  EXPECT_EQ(g.AudioVolume, 512);
  EXPECT_FLOAT_EQ(g.AudioDriftThreshold, 0.25f);
  EXPECT_EQ(g.FileOverwrite, 1);
  EXPECT_EQ(g.IntraDcPrecision, 9);
  EXPECT_EQ(o.DataDisable, 1);
}

TEST_F(OptionParserTest, LibraryOptionsGoToTheirDictionary) {
  TCustomFFmpegOpt parser;
  // Names missing from the table go to the dictionary of whichever library knows them: codec,
  // format, scaler or resampler.
  parser.ParseOptions("-threads 2 -vstrict -2 -astrict experimental -flags +loop -flags +mv4 "
                      "-fflags +genpts -sws_flags lanczos -dither_method triangular");
  const TOptionsContext &o = parser.Options();
  // The two +flag values are joined into "+loop+mv4"; vstrict and astrict keep their prefixed
  // names.
  EXPECT_EQ(o.CodecOptions.Entries(), (Pairs{{"threads", "2"},
                                             {"vstrict", "-2"},
                                             {"astrict", "experimental"},
                                             {"flags", "+loop+mv4"}}));
  EXPECT_EQ(o.FormatOptions.Entries(), (Pairs{{"fflags", "+genpts"}}));
  EXPECT_EQ(o.ScalerOptions.Entries(), (Pairs{{"sws_flags", "lanczos"}}));
  EXPECT_EQ(o.ResamplerOptions.Entries(), (Pairs{{"dither_method", "triangular"}}));
}

TEST_F(OptionParserTest, HandlersThatRewriteToOtherOptions) {
  TCustomFFmpegOpt parser;
  parser.ParseOptions(
      "-qscale 3 -qscale:a 5 -profile main -profile:a aac_low -aq 2 "
      "-channel_layout:a 5.1 -timecode 01:00:00:00 -atag mp4a -vbsf h264_mp4toannexb "
      "-deinterlace -vsync drop -streamid 2:33 -filter_complex nullsink -af volume=2 "
      "-vframes 10");
  const TOptionsContext &o = parser.Options();
  // A bare -qscale becomes q:v with a warning and -aq 2 becomes q:a. The values are stored as
  // doubles, hence "3.000000".
  EXPECT_EQ(Entries(o.QScale), (Pairs{{"v", "3.000000"}, {"a", "5.000000"}, {"a", "2.000000"}}));
  // A bare -profile becomes profile:v. -channel_layout:a writes ch_layout:a and also 6 channels,
  // and -timecode writes gop_timecode plus global metadata "g".
  EXPECT_EQ(o.CodecOptions.Entries(), (Pairs{{"profile:v", "main"},
                                             {"profile:a", "aac_low"},
                                             {"ch_layout:a", "5.1"},
                                             {"gop_timecode", "01:00:00:00"}}));
  EXPECT_EQ(Entries(o.AudioChannels), (Pairs{{"a", "6"}}));
  EXPECT_EQ(Entries(o.Metadata), (Pairs{{"g", "timecode=01:00:00:00"}}));
  EXPECT_EQ(Entries(o.CodecTags), (Pairs{{"a", "mp4a"}}));
  EXPECT_EQ(Entries(o.BitstreamFilters), (Pairs{{"v", "h264_mp4toannexb"}}));
  EXPECT_EQ(Entries(o.Filters), (Pairs{{"a", "volume=2"}}));
  EXPECT_EQ(Entries(o.MaxFrames), (Pairs{{"v", "10"}}));
  // -streamid 2:33 grows the vector to index 2 and fills the gap with zeros.
  EXPECT_EQ(o.StreamIdMap, (std::vector<int>{0, 0, 33}));
  EXPECT_EQ(parser.Settings().DoDeinterlace, 1);
  EXPECT_EQ(parser.Settings().VideoSyncMethod, vsDrop);
  // Complex filter graphs are kept in the global settings, in order.
  EXPECT_EQ(parser.Settings().FilterGraphs, (std::vector<std::string>{"nullsink"}));
  EXPECT_TRUE(Logged(llWarning, "Please use -q:a or -q:v, -qscale is ambiguous"));
  EXPECT_TRUE(Logged(llWarning, "Please use -profile:a or -profile:v, -profile is ambiguous"));
  EXPECT_TRUE(Logged(llWarning, "-deinterlace is deprecated, use -filter:v yadif instead"));

  TCustomFFmpegOpt stamped;
  stamped.ParseOptions("-timestamp 2020-01-02T03:04:05Z -debug 1");
  // The Z suffix is stored as +0000, and -debug 1 lands in the codec dictionary.
  EXPECT_EQ(Entries(stamped.Options().Metadata),
            (Pairs{{"", "creation_time=2020-01-02T03:04:05+0000"}}));
  EXPECT_EQ(stamped.Options().CodecOptions.Entries(), (Pairs{{"debug", "1"}}));
}

TEST_F(OptionParserTest, VideoSyncMethods) {
  // Names ignore case, -1 means auto, and 2 and 255 map to vfr and drop. Each case first sets cfr,
  // so it also shows that a later -vsync replaces an earlier one.
  const std::pair<const char *, int> cases[] = {
      {"cfr", vsCfr},   {"VFR", vsVfr}, {"passthrough", vsPassthrough},
      {"drop", vsDrop}, {"-1", vsAuto}, {"2", vsVfr},
      {"255", vsDrop}};
  for (const auto &[arg, method] : cases) {
    TCustomFFmpegOpt parser;
    parser.ParseOptions(std::string("-vsync cfr -vsync ") + arg);
    EXPECT_EQ(parser.Settings().VideoSyncMethod, method) << arg;
  }
}

TEST_F(OptionParserTest, InformationalAndHostSwitchesAreAcceptedAndIgnored) {
  TCustomFFmpegOpt parser;
  // The informational switches log "not supported, ignore", and the -an after them still applies.
  parser.ParseOptions("-h -formats -Join -AudioHook -VideoOutputHook -an");
  EXPECT_EQ(parser.Options().AudioDisable, 1);
  EXPECT_TRUE(Logged(llWarning, "options \"h\" not supported, ignore"));
  EXPECT_TRUE(Logged(llWarning, "options \"formats\" not supported, ignore"));
}

TEST_F(OptionParserTest, TargetSetsTheFormatOptions) {
  TCustomFFmpegOpt parser;
  parser.ParseOptions("-target pal-vcd");
  const TOptionsContext &o = parser.Options();
  EXPECT_EQ(o.Format, "vcd");
  EXPECT_EQ(Entries(o.CodecNames), (Pairs{{"v", "mpeg1video"}, {"a", "mp2"}}));
  EXPECT_EQ(Entries(o.FrameSizes), (Pairs{{"", "352x288"}}));
  EXPECT_EQ(Entries(o.FrameRates), (Pairs{{"", "25"}}));
  EXPECT_EQ(*o.CodecOptions.Find("b:v"), "1150000");
  EXPECT_EQ(*o.FormatOptions.Find("muxrate"), "1411200");
  EXPECT_FLOAT_EQ(o.MuxPreload, 0.44f);

  TCustomFFmpegOpt ntsc;
  ntsc.ParseOptions("-target ntsc-dv");
  EXPECT_EQ(Entries(ntsc.Options().FramePixFmts), (Pairs{{"", "yuv411p"}}));
  EXPECT_EQ(Entries(ntsc.Options().FrameRates), (Pairs{{"", "30000/1001"}}));
}

TEST_F(OptionParserTest, LogLevelAppliesBeforeTheOtherOptions) {
  TCustomFFmpegOpt parser;
  TFFLogger::Logger().SetLogLevel(llInfo);
  // The log level is read before the rest of the string, so "-v error" takes effect at once.
  parser.ParseOptions("-an -v error");
  EXPECT_EQ(TFFLogger::Logger().LogLevel(), llError);
  parser.ParseOptions("-sn");
  // At error level the info line of the next ParseOptions is no longer logged.
  EXPECT_FALSE(Logged(llInfo, "ParseOptions: -sn"));
  parser.ParseOptions("-loglevel 40");
  // The numeric level 40 maps to llVerbose.
  EXPECT_EQ(TFFLogger::Logger().LogLevel(), llVerbose);
}

TEST_F(OptionParserTest, ProgressOutputIsOpened) {
  test::TempDir dir;
  TCustomFFmpegOpt parser;
  // Quoted because the name holds a space; parsing creates the file.
  parser.ParseOptions("-progress \"" + dir.file("progress log.txt") + "\"");
  ASSERT_NE(parser.ProgressOutput(), nullptr);
  EXPECT_TRUE(std::filesystem::exists(dir.file("progress log.txt")));
}

TEST_F(OptionParserTest, EmptyStringsChangeNothing) {
  TCustomFFmpegOpt parser;
  parser.ParseOptions("");
  // Empty input logs nothing, not even the info line.
  parser.ParsePresets("");
  EXPECT_TRUE(lines_.empty());
  EXPECT_TRUE(parser.Options().CodecOptions.Empty());
}

// -- errors ---------------------------------------------------------------------------------

struct ErrorCase {
  const char *options;
  // The exact text, including every newline.
  const char *message; // the whole text raised
};

// Reuses the logging fixture so each case also runs FailureOf's LastErrorMessage check.
class OptionErrorTest : public OptionParserTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(OptionErrorTest, StrictModeRaisesTheOptionsOwnText) {
  EXPECT_EQ(FailureOf(GetParam().options), GetParam().message) << GetParam().options;
}

// Appends the second line raised when a handler or library setter refuses a value; literal
// concatenation builds the whole expected text.
#define HANDLER_FAILED(value, name) "\nFailed to set value \"" value "\" for option \"" name "\""

// Missing arguments, stray tokens and failed type conversions raise a single line, while handler
// failures add HANDLER_FAILED. 99999999999 overflows an int, 1e30 an int64 and 1e300 a float.
// "-cpuflags nonsense" raises only the second line.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionErrorTest,
    ::testing::Values(
        ErrorCase{"-foo 1", "Unrecognized option \"foo\"" HANDLER_FAILED("1", "foo")},
        ErrorCase{"-an -foo", "Missing argument for option \"foo\""},
        ErrorCase{"-f", "Missing argument for option \"f\""},
        ErrorCase{"-an stray", "Failed to parse options on stray"},
        ErrorCase{"-an \"\"", "Failed to parse options"},
        ErrorCase{"-", "Failed to parse options on -"},
        ErrorCase{"-ar abc", "Expected integer for ar but found abc"},
        ErrorCase{"-ar 44.5", "Expected integer for ar but found 44.5"},
        ErrorCase{"-ac 99999999999", "Expected integer for ac but found 99999999999"},
        ErrorCase{"-ar \"\"", "Expected integer for ar but found "},
        ErrorCase{"-fs 1.5", "Expected int64 for fs but found 1.5"},
        ErrorCase{"-fs 1e30", "Expected int64 for fs but found 1e30"},
        ErrorCase{"-adrift_threshold x", "Expected float for adrift_threshold but found x"},
        ErrorCase{"-muxdelay 1e300", "Expected float for muxdelay but found 1e300"},
        ErrorCase{"-itsscale:v nan", "Expected double for itsscale:v but found nan"},
        ErrorCase{"-t abc", "Invalid duration specification for t: abc"},
        ErrorCase{"-i in.avi", "options \"i\" not supported" HANDLER_FAILED("in.avi", "i")},
        ErrorCase{"-benchmark",
                  "options \"benchmark\" not supported" HANDLER_FAILED("", "benchmark")},
        ErrorCase{"-croptop 10", "Option \"croptop\" has been removed, use the crop filter "
                                 "instead" HANDLER_FAILED("10", "croptop")},
        ErrorCase{"-padcolor red", "Option \"padcolor\" has been removed, use the pad filter "
                                   "instead" HANDLER_FAILED("red", "padcolor")},
        ErrorCase{"-vsync 3", "The value for \"vsync\" was \"3\" which is "
                              "invalid" HANDLER_FAILED("3", "vsync")},
        ErrorCase{"-loglevel loud",
                  "Invalid loglevel \"loud\". Possible levels are numbers or:\r\n\"quiet\"\r\n"
                  "\"panic\"\r\n\"fatal\"\r\n\"error\"\r\n\"warning\"\r\n\"info\"\r\n"
                  "\"verbose\"\r\n\"debug\"\r\n" HANDLER_FAILED("loud", "loglevel")},
        ErrorCase{"-channel_layout nonsense",
                  "Unknown channel layout: nonsense" HANDLER_FAILED("nonsense", "channel_layout")},
        ErrorCase{"-max_alloc 12k",
                  "Invalid max_alloc \"12k\"." HANDLER_FAILED("12k", "max_alloc")},
        ErrorCase{"-VideoHookBitsPixel 12",
                  "Invalid BitsPixel 12" HANDLER_FAILED("12", "VideoHookBitsPixel")},
        ErrorCase{"-vhook \"fish.so -x\"", "Failed to add video hook function: fish.so -x"},
        ErrorCase{"-sws_flags nonsense",
                  "Error setting option \"sws_flags\"" HANDLER_FAILED("nonsense", "sws_flags")},
        ErrorCase{"-fpre /nonexistent/x.ffpreset",
                  "Preset file \"/nonexistent/x.ffpreset\" not found" HANDLER_FAILED(
                      "/nonexistent/x.ffpreset", "fpre")},
        ErrorCase{"-map 0", "Invalid input file index: 0." HANDLER_FAILED("0", "map")},
        ErrorCase{"-cpuflags nonsense", "Failed to set value \"nonsense\" for option \"cpuflags\""},
        ErrorCase{"-timestamp never", "Invalid date specification for timestamp: "
                                      "never" HANDLER_FAILED("never", "timestamp")},
        ErrorCase{"-target vcd",
                  "Could not determine norm (PAL/NTSC/NTSC-Film) for target.\nPlease prefix "
                  "target with \"pal-\", \"ntsc-\" or \"film-\",\nor set a framerate with \"-r "
                  "xxx\"." HANDLER_FAILED("vcd", "target")},
        ErrorCase{"-target pal-cd", "Unknown target: cd" HANDLER_FAILED("pal-cd", "target")},
        ErrorCase{"-streamid 5", "Invalid value \"5\" for option \"streamid\", required syntax is "
                                 "\"index:value\"" HANDLER_FAILED("5", "streamid")},
        ErrorCase{"-streamid 5000:1", "Expected integer for streamid but found "
                                      "5000" HANDLER_FAILED("5000:1", "streamid")},
        ErrorCase{"-progress /nonexistent/dir/p.txt",
                  "Failed to open progress URL \"/nonexistent/dir/p.txt\": No such file or "
                  "directory" HANDLER_FAILED("/nonexistent/dir/p.txt", "progress")}));

TEST_F(OptionParserTest, AnInvalidLogLevelIsReportedOnce) {
  EXPECT_NE(FailureOf("-an -loglevel loud"), "");
  // The text appears once as the error and once again at the start of the fatal raise.
  EXPECT_EQ(CountLogged("Invalid loglevel \"loud\""), 2); // the error, then the fatal raise
  // The failed -loglevel leaves the level set in SetUp unchanged.
  EXPECT_EQ(TFFLogger::Logger().LogLevel(), llDebug);
}

TEST_F(OptionParserTest, AnUnknownOptionIsLoggedAtErrorLevel) {
  EXPECT_NE(FailureOf("-foo 1"), "");
  // The bare reason is logged at error level, then the full two-line text at fatal.
  EXPECT_TRUE(Logged(llError, "Unrecognized option \"foo\""));
  EXPECT_TRUE(Logged(llFatal, "Unrecognized option \"foo\"" HANDLER_FAILED("1", "foo")));
}

TEST_F(OptionParserTest, LenientModeLogsAndGoesOn) {
  TCustomFFmpegOpt parser;
  parser.SetStrict(false);
  // In lenient mode each failing option is skipped together with its value, and the -an and -sn
  // after the failures still apply.
  EXPECT_NO_THROW(parser.ParseOptions("-foo 1 stray -ar x -an -croptop 3 -sn"));
  EXPECT_EQ(parser.Options().AudioDisable, 1);
  EXPECT_EQ(parser.Options().SubtitleDisable, 1);
  // only "stray": the values of the failing options are skipped with them
  EXPECT_EQ(CountLogged("Invalid option found while parsing options, ignore"), 1);
  EXPECT_TRUE(Logged(llError, "Expected integer for ar but found x"));
  // Lenient parsing leaves no error message behind.
  EXPECT_TRUE(parser.LastErrorMessage.empty());
}

// -- presets --------------------------------------------------------------------------------

TEST_F(OptionParserTest, PresetTextWithLineMarkers) {
  TCustomFFmpegOpt parser;
  // Lines split on the literal marker <CRLF>, on CRLF, CR and LF. Spaces around names and values
  // are trimmed, comment and blank lines are skipped, and "ACODEC" still sets the audio codec
  // name. b and g go to the codec dictionary.
  parser.ParsePresets("  b=500k<CRLF>g=250\r\n# a comment\r\n\r\nvcodec=mpeg4\rACODEC = mp2 \n");
  EXPECT_EQ(parser.Options().CodecOptions.Entries(), (Pairs{{"b", "500k"}, {"g", "250"}}));
  EXPECT_EQ(Entries(parser.Options().CodecNames), (Pairs{{"v", "mpeg4"}, {"a", "mp2"}}));
  EXPECT_TRUE(Logged(llInfo, "ParsePresets:   b=500k<CRLF>g=250\r\n# a comment\r\n\r\nvcodec="
                             "mpeg4\rACODEC = mp2 \n"));
}

TEST_F(OptionParserTest, PresetErrors) {
  // A missing value, a missing name and a line without '=' all give "Invalid syntax". An unknown
  // name adds a line showing how the text was split.
  const std::pair<const char *, const char *> cases[] = {
      {"b=1<CRLF>g=", "Invalid syntax: \"g=\""},
      {"=5", "Invalid syntax: \"=5\""},
      {"justtext", "Invalid syntax: \"justtext\""},
      {"foo=1", "Unrecognized option \"foo\"\nInvalid option or argument: \"foo=1\", parsed as "
                "\"foo\" = \"1\""}};
  for (const auto &[presets, message] : cases) {
    TCustomFFmpegOpt parser;
    try {
      parser.ParsePresets(presets);
      ADD_FAILURE() << presets << " raised nothing";
    } catch (const FFmpegException &e) {
      EXPECT_EQ(std::string(e.what()), message);
      EXPECT_EQ(parser.LastErrorMessage, message);
    }
  }
  TCustomFFmpegOpt lenient;
  lenient.SetStrict(false);
  // Lenient presets skip the bad lines and keep b=2.
  lenient.ParsePresets("g=<CRLF>foo=1<CRLF>b=2");
  EXPECT_EQ(lenient.Options().CodecOptions.Entries(), (Pairs{{"b", "2"}}));
}

TEST_F(OptionParserTest, PresetFiles) {
  test::TempDir dir;
  // The debug line names the preset file by its base name only.
  const std::string good = dir.write("good.ffpreset", "# x264-like\nb=300k\n\nvcodec=mpeg4\n");
  TCustomFFmpegOpt parser;
  parser.ParseOptions("-vpre \"" + good + "\"");
  EXPECT_EQ(parser.Options().CodecOptions.Entries(), (Pairs{{"b", "300k"}}));
  EXPECT_EQ(Entries(parser.Options().CodecNames), (Pairs{{"v", "mpeg4"}}));
  EXPECT_TRUE(Logged(llDebug, "ffpreset[good.ffpreset]: set \"b\" = \"300k\""));

  const std::string bad = dir.write("bad.ffpreset", "b=1\nnonsense\n");
  // Errors from a file start with its path and end with the handler's second line.
  EXPECT_EQ(FailureOf("-fpre " + bad), bad +
                                           ": Invalid syntax: \"nonsense\"\nFailed to set "
                                           "value \"" +
                                           bad + "\" for option \"fpre\"");
  const std::string unknown = dir.write("unknown.ffpreset", "foo=2\n");
  EXPECT_EQ(FailureOf("-apre " + unknown)
                .rfind("Unrecognized option \"foo\"\n" + unknown +
                           ": Invalid option or argument: \"foo=2\", "
                           "parsed as \"foo\" = \"2\"",
                       0),
            0u);
  // A folder given as a preset file fails with a "Preset file" message.
  EXPECT_EQ(FailureOf("-spre " + dir.path().string()).rfind("Preset file", 0), 0u);

  TCustomFFmpegOpt lenient; // goes on past a failing line
  lenient.SetStrict(false);
  lenient.ParseOptions("-fpre " + dir.write("mixed.ffpreset", "foo=1\nb=2\n"));
  EXPECT_EQ(lenient.Options().CodecOptions.Entries(), (Pairs{{"b", "2"}}));
}

// -- stream maps and per-stream options over real format contexts --------------------------

// A transcoder with one input of a video and a stereo audio stream.
class ParserWithInput : public TCustomFFmpegOpt {
public:
  // Holds one in-memory input: stream 0 is video and stream 1 is audio with the default
  // two-channel layout. The overrides below let map handlers resolve file index 0 against it.
  ParserWithInput() {
    input_ = ff::avformat_alloc_context();
    AddStream(AVMEDIA_TYPE_VIDEO);
    AVStream *audio = AddStream(AVMEDIA_TYPE_AUDIO);
    ff::av_channel_layout_default(&audio->codecpar->ch_layout, 2);
  }
  // avformat_free_context also frees the streams added above.
  ~ParserWithInput() override { ff::avformat_free_context(input_); }

protected:
  int InputFileCount() const override { return 1; }
  AVFormatContext *InputFile(int) const override { return input_; }

private:
  AVStream *AddStream(AVMediaType type) {
    AVStream *stream = ff::avformat_new_stream(input_, nullptr);
    stream->codecpar->codec_type = type;
    return stream;
  }
  AVFormatContext *input_;
};

TEST_F(OptionParserTest, MapsSelectStreamsOfTheInputs) {
  ParserWithInput parser;
  // -map 0:v adds stream 0 and 0:a:0 adds stream 1. -map 0 adds both streams again, making 4
  // entries, and -map -0:a adds none but disables the two audio entries, maps[1] and maps[3]. The
  // label map is the fifth entry.
  parser.ParseOptions("-map 0:v -map 0:a:0 -map 0 -map -0:a -map [out] -map_channel 0.1.1 "
                      "-map_channel -1");
  const std::vector<TStreamMap> &maps = parser.Options().StreamMaps;
  ASSERT_EQ(maps.size(), 5u);
  EXPECT_EQ(maps[0].StreamIndex, 0);
  EXPECT_FALSE(maps[0].Disabled);
  EXPECT_EQ(maps[1].StreamIndex, 1);
  EXPECT_TRUE(maps[1].Disabled);
  EXPECT_FALSE(maps[2].Disabled);
  EXPECT_TRUE(maps[3].Disabled);
  EXPECT_EQ(maps[4].LinkLabel, "out");
  // 0.1.1 picks channel 1 of stream 1; -1 is stored as channel index -1.
  const std::vector<TAudioChannelMap> &channels = parser.Options().AudioChannelMaps;
  ASSERT_EQ(channels.size(), 2u);
  EXPECT_EQ(channels[0].ChannelIndex, 1);
  EXPECT_EQ(channels[1].ChannelIndex, -1);

  // There is no file 1, no subtitle stream and no stream 7; stream 0 is video, and channel 2 is
  // past the stereo layout.
  const std::pair<const char *, const char *> failures[] = {
      {"-map 1", "Invalid input file index: 1."},
      {"-map 0:s", "Stream map \"0:s\" matches no streams."},
      {"-map 0:v,0:s", "Sync stream specification in map 0:v,0:s does not match any streams."},
      {"-map_channel 0.0.0", "mapchan: stream #0.0 is not an audio stream."},
      {"-map_channel 0.1.2", "mapchan: invalid audio channel #0.1.2"},
      {"-map_channel 0.7.0", "mapchan: invalid input file stream index #0.7"},
      {"-map_channel x",
       "Syntax error, mapchan usage: [file.stream.channel|-1][:syncfile:syncstream]"}};
  for (const auto &[options, message] : failures) {
    ParserWithInput failing;
    try {
      failing.ParseOptions(options);
      ADD_FAILURE() << options;
    } catch (const FFmpegException &e) {
      // A prefix check, since handler failures add a second line.
      EXPECT_EQ(std::string(e.what()).rfind(message, 0), 0u) << e.what();
    }
  }
}

TEST_F(OptionParserTest, CodecOptionsAreFilteredPerStream) {
  ParserWithInput parser;
  parser.ParseOptions("-b:a 128k -b:v 500k -vstrict -2 -astrict 1 -g:v 12 -threads 3 "
                      "-crf:v 23 -fflags +genpts");
  AVFormatContext *output = nullptr;
  ASSERT_GE(ff::avformat_alloc_output_context2(&output, nullptr, "mp4", nullptr), 0);
  AVStream *video = ff::avformat_new_stream(output, nullptr);
  video->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
  AVStream *audio = ff::avformat_new_stream(output, nullptr);
  audio->codecpar->codec_type = AVMEDIA_TYPE_AUDIO;

  const TOptionDict &options = parser.Options().CodecOptions;
  const AVCodec *mpeg4 = ff::avcodec_find_encoder_by_name("mpeg4");
  // For mpeg4 video, b:v, vstrict and g:v lose their stream parts and threads passes. b:a,
  // astrict, crf and the format option fflags are dropped.
  EXPECT_EQ(parser.FilterCodecOptions(options, AV_CODEC_ID_MPEG4, output, video, mpeg4).Entries(),
            (Pairs{{"b", "500k"}, {"strict", "-2"}, {"g", "12"}, {"threads", "3"}}));
  // crf is a private option of some encoders only
  const AVCodec *x264 = ff::avcodec_find_encoder_by_name("libx264");
  // libx264 may be absent from the loaded libraries, so this check runs only when it is found.
  if (x264 != nullptr) {
    const TOptionDict forX264 =
        parser.FilterCodecOptions(options, AV_CODEC_ID_H264, output, video, x264);
    ASSERT_NE(forX264.Find("crf"), nullptr);
    EXPECT_EQ(*forX264.Find("crf"), "23");
  }
  // With no encoder given, audio keeps b:a as b and astrict as strict, plus threads.
  EXPECT_EQ(parser.FilterCodecOptions(options, AV_CODEC_ID_AAC, output, audio, nullptr).Entries(),
            (Pairs{{"b", "128k"}, {"strict", "1"}, {"threads", "3"}}));

  // "" matches every stream, "a" only audio and "v:0" the first video stream.
  TSpecifierList sizes = {
      {"", std::string("640x480")}, {"a", std::string("1x1")}, {"v:0", std::string("320x240")}};
  // Video matches "" and "v:0", and audio matches "" and "a"; in both cases the later, narrower
  // entry is returned.
  const TSpecifierOpt *match = parser.MatchPerStream(sizes, output, video);
  ASSERT_NE(match, nullptr);
  EXPECT_EQ(match->Str(), "320x240");
  EXPECT_EQ(parser.MatchPerStream(sizes, output, audio)->Str(), "1x1");
  // Frees the output context and the two streams it owns.
  ff::avformat_free_context(output);
}

} // namespace
} // namespace tarvo
