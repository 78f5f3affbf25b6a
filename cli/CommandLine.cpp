/*
 * Turns the tarvo-convert arguments into a TCommandLine and a single error line. The accepted
 * spellings for every choice option are built once from the profile tables, and a value is stored
 * as its position in that list. Parser walks the arguments once, sends each option to its handler,
 * keeps only the first error and stops there; after the walk it checks options that depend on each
 * other. UsageText prints from the same lists, so the help always shows the spellings the parser
 * accepts.
 */
#include "cli/CommandLine.h"

#include "core/IniFile.h"
#include "tasks/OutputProfile.h"

#include <charconv>
#include <map>

namespace tarvo::cli {
namespace {

// A choice list as the command line spells it; the position is the profile index.
using Choices = std::vector<std::string>;

// A string value is its own spelling; an int 0 spells as empty, which ends a profile's choice
// list.
std::string spelling(const std::string &value) {
  return value;
}
std::string spelling(int value) {
  return value ? std::to_string(value) : "";
}

// "auto", then the profile's value at each index from 1 for as long as there is one, so that a
// spelling always means the index the profile gives that value.
template <class ValueAt> Choices profileChoices(ValueAt valueAt) {
  // Index 0 is always "auto" and the profile is asked from index 1 until a value spells empty; for
  // example values 500, 800, 0 at indices 1 to 3 give {"auto", "500", "800"}, and "800" then
  // parses as index 2.
  Choices choices = {"auto"};
  for (std::int32_t index = 1; !spelling(valueAt(index)).empty(); ++index)
    choices.push_back(spelling(valueAt(index)));
  return choices;
}

Choices formatChoices() {
  Choices choices;
  // Format indices start at 0 with no "auto" entry, the labels are lowercased, and the list ends
  // at the first empty label.
  for (std::uint8_t format = 0; !tasks::FormatListLabel(format).empty(); ++format)
    choices.push_back(app::toLowerAscii(tasks::FormatListLabel(format)));
  return choices;
}

// Positions 0, 1 and 2 are the values TCommandLine::Device stores.
const Choices kDevices = {"mobile", "pad", "pc"};
const Choices kFormats = formatChoices();
const Choices kVideoCodecs = profileChoices(tasks::VideoCodecValue);
const Choices kVideoBitRates = profileChoices(tasks::VideoBitRateKbps);
const Choices kFrameRates = profileChoices(tasks::FrameRateValue);
const Choices kAspects = profileChoices(tasks::AspectValue);
const Choices kAudioCodecs = profileChoices(tasks::AudioCodecValue);
const Choices kSampleRates = profileChoices(tasks::SampleRateValue);
const Choices kAudioBitRates = profileChoices(tasks::AudioBitRateKbps);
const Choices kChannels = {"auto", "mono", "stereo"};
const Choices kVolumes = profileChoices(tasks::VolumePercent);
// In the order of TProgressMode.
const Choices kProgressModes = {"auto", "bar", "plain", "json"};

// Joins the spellings with "|", e.g. {"mobile", "pad", "pc"} gives "mobile|pad|pc", for error
// messages and the help.
std::string joined(const Choices &choices) {
  std::string text;
  for (const std::string &choice : choices)
    text += (text.empty() ? "" : "|") + choice;
  return text;
}

// Exact, case-sensitive match; the first position wins when a spelling appears twice.
std::optional<std::int32_t> indexOf(const Choices &choices, const std::string &value) {
  for (std::size_t i = 0; i < choices.size(); ++i)
    if (choices[i] == value)
      return std::int32_t(i);
  return std::nullopt;
}

// The whole text must be a decimal integer: "12x", " 12", "+12" and values beyond the int32 range
// give nullopt, while "-3" parses and is rejected by the callers.
std::optional<std::int32_t> parseInt(const std::string &text) {
  std::int32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size())
    return std::nullopt;
  return value;
}

class Parser {
public:
  explicit Parser(const std::vector<std::string> &args) : args_(args) {}

  // Once an error is recorded the loop stops, so later arguments are neither parsed nor reported.
  TParseResult Run() {
    bool optionsEnded = false;
    for (next_ = 0; next_ < args_.size() && result_.Error.empty();) {
      std::string arg = args_[next_++];
      // Arguments that are not "--name" options take this branch: a bare "--" ends the options
      // once, a later "--" or any "--x" after it is a file, a single-dash word such as "-x" is an
      // error, and "-" or an empty argument is a file.
      if (optionsEnded || arg.size() < 2 || arg.compare(0, 2, "--") != 0 || arg == "--") {
        if (arg == "--" && !optionsEnded)
          optionsEnded = true;
        else if (!arg.empty() && arg[0] == '-' && arg != "-" && !optionsEnded)
          fail("unknown option " + arg);
        else
          result_.Options.Files.push_back(arg);
        continue;
      }
      option(arg);
    }
    // The combination checks run only when every argument parsed, so their message never hides an
    // earlier one.
    if (result_.Error.empty())
      checkCombinations();
    return result_;
  }

private:
  // The first error is kept; later calls do nothing, so the message names the first bad argument.
  void fail(const std::string &error) {
    if (result_.Error.empty())
      result_.Error = error;
  }

  // "--name value" or "--name=value".
  std::optional<std::string> value(const std::string &name, std::optional<std::string> inline_) {
    // An inline value is used even when empty; otherwise the next argument is consumed whatever it
    // looks like, so "--out --dry-run" sets the folder to "--dry-run".
    if (inline_)
      return inline_;
    if (next_ >= args_.size()) {
      fail(name + " needs a value");
      return std::nullopt;
    }
    return args_[next_++];
  }

  void choice(const std::string &name, const Choices &choices, std::optional<std::string> text,
              std::optional<std::int32_t> &into) {
    // On a bad spelling into is left empty and the error lists every accepted spelling.
    std::optional<std::string> v = value(name, text);
    if (!v)
      return;
    into = indexOf(choices, *v);
    if (!into)
      fail("invalid value '" + *v + "' for " + name + " (expected " + joined(choices) + ")");
  }

  void option(const std::string &arg) {
    std::string name = arg;
    std::optional<std::string> inlineValue;
    // Splits at the first '=', so "--at=3,4" gives the name "--at" and the value "3,4".
    if (std::string::size_type eq = arg.find('='); eq != std::string::npos) {
      name = arg.substr(0, eq);
      inlineValue = arg.substr(eq + 1);
    }
    TCommandLine &o = result_.Options;
    TProfileChoice &p = o.Profile;
    // Maps each profile option to its spelling list and to the field it fills in result_; a
    // repeated option overwrites the earlier value.
    const std::map<std::string, std::pair<const Choices *, std::optional<std::int32_t> *>>
        profileChoices = {
            {"--video-codec", {&kVideoCodecs, &p.VideoCodec}},
            {"--video-bitrate", {&kVideoBitRates, &p.VideoBitRate}},
            {"--frame-rate", {&kFrameRates, &p.FrameRate}},
            {"--aspect", {&kAspects, &p.Aspect}},
            {"--audio-codec", {&kAudioCodecs, &p.AudioCodec}},
            {"--sample-rate", {&kSampleRates, &p.SampleRate}},
            {"--audio-bitrate", {&kAudioBitRates, &p.AudioBitRate}},
            {"--channels", {&kChannels, &p.Channels}},
            {"--volume", {&kVolumes, &p.Volume}},
        };
    const std::map<std::string, bool *> flags = {
        {"--dry-run", &o.DryRun}, {"--version", &o.Version}, {"--help", &o.Help}};
    if (auto found = profileChoices.find(name); found != profileChoices.end())
      choice(name, *found->second.first, inlineValue, *found->second.second);
    else if (auto flag = flags.find(name); flag != flags.end())
      flagOption(name, inlineValue, *flag->second);
    else if (name == "--overwrite" || name == "--no-overwrite") {
      bool set = false;
      flagOption(name, inlineValue, set);
      o.Overwrite = name == "--overwrite";
    } else if (name == "--device") {
      std::optional<std::int32_t> device;
      choice(name, kDevices, inlineValue, device);
      // An invalid device leaves 0, but the error already recorded makes the whole result
      // unusable.
      o.Device = std::uint8_t(device.value_or(0));
    } else if (name == "--format") {
      std::optional<std::int32_t> format;
      choice(name, kFormats, inlineValue, format);
      if (format)
        o.Format = std::uint8_t(*format);
    } else if (name == "--progress") {
      std::optional<std::int32_t> mode;
      choice(name, kProgressModes, inlineValue, mode);
      // The index is cast straight to TProgressMode, so kProgressModes must keep that enum's
      // order.
      o.Progress = TProgressMode(mode.value_or(0));
    } else if (name == "--frame-size")
      frameSize(name, inlineValue);
    else if (name == "--out")
      o.OutDir = nonEmpty(name, inlineValue);
    else if (name == "--watermark")
      o.WatermarkFile = nonEmpty(name, inlineValue);
    else if (name == "--at")
      position(name, inlineValue);
    else
      fail("unknown option " + name);
  }

  // Any inline value, even "--help=", is an error; the flag is still set, but the recorded error
  // ends parsing.
  void flagOption(const std::string &name, const std::optional<std::string> &inlineValue,
                  bool &into) {
    if (inlineValue)
      fail(name + " takes no value");
    into = true;
  }

  // Rejects an empty value such as "--out=" with the same message as a missing one.
  std::optional<std::string> nonEmpty(const std::string &name,
                                      const std::optional<std::string> &inlineValue) {
    std::optional<std::string> v = value(name, inlineValue);
    if (v && v->empty()) {
      fail(name + " needs a value");
      return std::nullopt;
    }
    return v;
  }

  // Only a negative or non-numeric size is rejected here; whether the line exists in
  // sizeconfig.txt is checked when the run loads that file.
  void frameSize(const std::string &name, const std::optional<std::string> &inlineValue) {
    std::optional<std::string> v = value(name, inlineValue);
    if (!v)
      return;
    result_.Options.Profile.FrameSize = parseInt(*v);
    if (!result_.Options.Profile.FrameSize || *result_.Options.Profile.FrameSize < 0)
      fail("invalid value '" + *v + "' for " + name +
           " (expected a line number of sizeconfig.txt)");
  }

  // Expects "X,Y" with both parts non-negative integers: "10,20" gives 10 and 20, while "10" and
  // "10,20,30" are rejected because the second part must parse whole.
  void position(const std::string &name, const std::optional<std::string> &inlineValue) {
    std::optional<std::string> v = value(name, inlineValue);
    if (!v)
      return;
    // Set before the value is checked, so the pairing rules below see that --at was given.
    atGiven_ = true;
    std::string::size_type comma = v->find(',');
    std::optional<std::int32_t> x, y;
    if (comma != std::string::npos) {
      x = parseInt(v->substr(0, comma));
      y = parseInt(v->substr(comma + 1));
    }
    if (!x || !y || *x < 0 || *y < 0) {
      fail("invalid value '" + *v + "' for " + name + " (expected X,Y in pixels)");
      return;
    }
    result_.Options.WatermarkX = *x;
    result_.Options.WatermarkY = *y;
  }

  void checkCombinations() {
    const TCommandLine &o = result_.Options;
    // With --help or --version the other options are not required, so "--help" alone parses
    // without a file.
    if (o.Help || o.Version)
      return;
    // Format index 0 is allowed with any device; every other format needs device 2, the PC class.
    // Only the first rule that fails is reported.
    if (o.Format && *o.Format != 0 && o.Device != 2)
      fail("--format " + kFormats[*o.Format] + " needs --device pc");
    else if (atGiven_ && !o.WatermarkFile)
      fail("--at needs --watermark");
    else if (o.WatermarkFile && !atGiven_)
      fail("--watermark needs --at X,Y");
    else if (o.Files.empty())
      fail("no input file given");
  }

  // A reference to the caller's vector: a Parser must not outlive it, as in ParseCommandLine,
  // where it lives only for the call.
  const std::vector<std::string> &args_;
  std::size_t next_ = 0;
  bool atGiven_ = false;
  TParseResult result_;
};

} // namespace

TParseResult ParseCommandLine(const std::vector<std::string> &args) {
  return Parser(args).Run();
}

std::string UsageText() {
  return "Usage: tarvo-convert [OPTIONS] FILE...\n"
         "Converts video files with the profiles of Tarvo Video Converter.\n"
         "\n"
         "  --device " +
         joined(kDevices) +
         "     device class (default mobile)\n"
         "  --format " +
         joined(kFormats) +
         "\n"
         "                            output format (other than mp4 with --device pc only)\n"
         "  --video-codec " +
         joined(kVideoCodecs) +
         "\n"
         "  --frame-size N            line N of sizeconfig.txt (0 keeps the source size)\n"
         "  --video-bitrate " +
         joined(kVideoBitRates) +
         "\n"
         "  --frame-rate " +
         joined(kFrameRates) +
         "\n"
         "  --aspect " +
         joined(kAspects) +
         "\n"
         "  --audio-codec " +
         joined(kAudioCodecs) +
         "\n"
         "  --sample-rate " +
         joined(kSampleRates) +
         "\n"
         "  --audio-bitrate " +
         joined(kAudioBitRates) +
         "\n"
         "  --channels " +
         joined(kChannels) +
         "\n"
         "  --volume " +
         joined(kVolumes) +
         "\n"
         "                            parameters not given keep the device defaults\n"
         "  --out DIR                 output folder, made when missing (default: the configured "
         "one)\n"
         "  --overwrite, --no-overwrite\n"
         "                            replace an existing output (default: the configured choice)\n"
         "  --watermark FILE --at X,Y draw a PNG or JPEG picture (at most 128x64) at X,Y\n"
         "  --progress " +
         joined(kProgressModes) +
         "\n"
         "                            a bar on a terminal, plain lines otherwise (auto), or\n"
         "                            one JSON object per line for scripts\n"
         "  --dry-run                 print each output path and option string, convert nothing\n"
         "  --version                 print the version and exit\n"
         "  --help                    print this help and exit\n"
         "\n"
         "Ctrl+C stops the current file and leaves no partial output; a second one ends at once.\n"
         "\n"
         "Exit status: 0 when every file converted, 1 otherwise, 2 for a bad argument,\n"
         "130 when stopped by Ctrl+C (128 + the signal's number for other stop signals).\n";
}

} // namespace tarvo::cli
