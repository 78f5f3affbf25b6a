#pragma once
// The arguments of tarvo-convert.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarvo::cli {

// Profile indices chosen on the command line; a parameter not given keeps the device default.
struct TProfileChoice {
  std::optional<std::int32_t> VideoCodec, FrameSize, VideoBitRate, FrameRate, Aspect, AudioCodec,
      SampleRate, AudioBitRate, Channels, Volume;
};

// How progress is shown: a bar redrawn in place, a plain line now and then, or one JSON object
// per report; Auto picks the bar on a terminal and plain lines otherwise.
enum class TProgressMode { Auto, Bar, Plain, Json };

struct TCommandLine {
  std::uint8_t Device = 0; // 0 Mobile, 1 Pad, 2 PC
  std::optional<std::uint8_t> Format;
  TProfileChoice Profile;
  std::optional<std::string> OutDir;
  std::optional<bool> Overwrite;
  std::optional<std::string> WatermarkFile;
  std::int32_t WatermarkX = 0, WatermarkY = 0;
  TProgressMode Progress = TProgressMode::Auto;
  bool DryRun = false;
  bool Version = false;
  bool Help = false;
  std::vector<std::string> Files;
};

struct TParseResult {
  TCommandLine Options;
  std::string Error; // one line; empty when the arguments are good
};

// args excludes the program name.
TParseResult ParseCommandLine(const std::vector<std::string> &args);

std::string UsageText();

} // namespace tarvo::cli
