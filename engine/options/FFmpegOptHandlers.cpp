// Handlers of the option table: options that do more than store their value.
#include "engine/options/FFmpegOpt.h"

#include "engine/binding/FFLog.h"
#include "engine/binding/FFUtils.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace tarvo {

namespace {

// The largest output stream index -streamid may name.
constexpr int kMaxStreams = 1024;

// Accepts only text that is wholly a base-10 integer. "12" passes; "12k", " 12", "+12" and ""
// fail. A value out of the long long range fails through from_chars' error code.
bool ParseWholeLong(const std::string &text, long long &value) {
  const char *end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && !text.empty();
}

// Reads integers separated by the given characters, as far as the text matches; answers how
// many were read. Unlike scanf, a number out of range ends the match instead of wrapping.
int ScanNumbers(const std::string &text, const char *separators,
                std::initializer_list<int *> numbers) {
  const char *pos = text.c_str();
  int count = 0;
  for (int *number : numbers) {
    // Each number after the first must be preceded by its own separator: separators[0] before the
    // second number, separators[1] before the third, and so on. With "..:." the text "1.2.3:4.5"
    // gives five numbers.
    if (count > 0 && *pos++ != separators[count - 1])
      break;
    char *end = nullptr;
    errno = 0;
    // strtol skips leading blanks and takes a sign, so "-1" reads as -1.
    const long value = std::strtol(pos, &end, 10);
    // The target is written only after a good read, so fields past the match keep the values the
    // caller set, such as the -1 defaults of TAudioChannelMap.
    if (end == pos || errno == ERANGE || value < INT_MIN || value > INT_MAX)
      break;
    *number = static_cast<int>(value);
    pos = end;
    ++count;
  }
  return count;
}

struct TLevelName {
  const char *name;
  int level;
};
// These are the level names ParseLogLevel accepts, matched case-sensitively. OptLogLevel lists
// them in its error text.
constexpr TLevelName kLevelNames[] = {{"quiet", AV_LOG_QUIET},     {"panic", AV_LOG_PANIC},
                                      {"fatal", AV_LOG_FATAL},     {"error", AV_LOG_ERROR},
                                      {"warning", AV_LOG_WARNING}, {"info", AV_LOG_INFO},
                                      {"verbose", AV_LOG_VERBOSE}, {"debug", AV_LOG_DEBUG}};

// A level name or a number, as FFmpeg's level.
bool ParseLogLevel(const std::string &arg, int &level) {
  for (const TLevelName &entry : kLevelNames)
    if (arg == entry.name) {
      level = entry.level;
      return true;
    }
  long long number = 0;
  if (!ParseWholeLong(arg, number))
    return false;
  // A number outside FFmpeg's range is clamped rather than refused. "-100" becomes AV_LOG_QUIET,
  // and a very large number becomes AV_LOG_TRACE.
  level = static_cast<int>(std::clamp<long long>(number, AV_LOG_QUIET, AV_LOG_TRACE));
  return true;
}

// Strips only spaces and tabs, at both ends. Text made only of blanks becomes empty.
std::string Trimmed(const std::string &text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos)
    return std::string();
  // find_last_not_of cannot return npos here, because a non-blank character was already found.
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

// Warns and returns 0, so parsing carries on past the option. OptNotSupported below fails the
// whole parse instead.
int TCustomFFmpegOpt::OptNotSupportedIgnore(TOptionsContext &, const std::string &name,
                                            const std::string &) {
  LogF(llWarning, "options \"%s\" not supported, ignore", name.c_str());
  return 0;
}

int TCustomFFmpegOpt::OptNotSupported(TOptionsContext &, const std::string &name,
                                      const std::string &) {
  return SetOptionError(Format("options \"%s\" not supported", name.c_str()), AVERROR(EINVAL));
}

// Drops the option and its argument without any message.
int TCustomFFmpegOpt::OptIgnore(TOptionsContext &, const std::string &, const std::string &) {
  return 0;
}

// The log level and CPU flags act before anything else is parsed, as on a command line.
void TCustomFFmpegOpt::ApplyEarlyOptions(const std::vector<std::string> &args) {
  // Walks args the way the main parser does. Each known option that takes an argument consumes the
  // next element, so a value like "v" after "-metadata" is not taken for an option. Answers the
  // argument of the first match, or null if the option is absent or has no following element.
  auto locate = [&](const char *wanted) -> const std::string * {
    for (size_t i = 0; i < args.size(); ++i) {
      // Elements shorter than two characters, or without a leading dash, are values or file names
      // and are skipped.
      if (args[i].size() < 2 || args[i][0] != '-')
        continue;
      const std::string name = args[i].substr(1);
      const Lookup found = FindOption(name);
      const bool hasArg = found.Def->Flags & OPT_HAS_ARG;
      if (name == wanted)
        return hasArg && i + 1 < args.size() ? &args[i + 1] : nullptr;
      if (hasArg)
        ++i;
    }
    return nullptr;
  };
  TOptionsContext &context = context_;
  // -v is used only when -loglevel is not present.
  const std::string *level = locate("loglevel");
  if (level == nullptr)
    level = locate("v");
  int ffmpegLevel = 0;
  // An invalid level is reported once, by the main pass.
  if (level != nullptr && ParseLogLevel(*level, ffmpegLevel))
    OptLogLevel(context, "loglevel", *level);
  if (const std::string *flags = locate("cpuflags"))
    OptCpuFlags(context, "cpuflags", *flags);
}

// The FFmpeg level is converted with LogLevelFromFFmpeg to the logger's own scale. On failure, the
// message lists the level names with CRLF line ends.
int TCustomFFmpegOpt::OptLogLevel(TOptionsContext &, const std::string &, const std::string &arg) {
  int level = 0;
  if (!ParseLogLevel(arg, level)) {
    std::string text =
        Format("Invalid loglevel \"%s\". Possible levels are numbers or:\r\n", arg.c_str());
    for (const TLevelName &entry : kLevelNames)
      text += Format("\"%s\"\r\n", entry.name);
    return SetOptionError(text, AVERROR(EINVAL));
  }
  TFFLogger::Logger().SetLogLevel(LogLevelFromFFmpeg(level));
  return 0;
}

// Raises this program's logger to debug, then stores the value through the default row like any
// other codec option.
int TCustomFFmpegOpt::OptCodecDebug(TOptionsContext &context, const std::string &name,
                                    const std::string &arg) {
  TFFLogger::Logger().SetLogLevel(llDebug);
  return OptDefault(context, name, arg);
}

// A negative or non-numeric size is refused. Zero is passed to av_max_alloc unchanged.
int TCustomFFmpegOpt::OptMaxAlloc(TOptionsContext &, const std::string &, const std::string &arg) {
  long long bytes = 0;
  if (!ParseWholeLong(arg, bytes) || bytes < 0)
    return SetOptionError(Format("Invalid max_alloc \"%s\".", arg.c_str()), AVERROR(EINVAL));
  ff::av_max_alloc(static_cast<size_t>(bytes));
  return 0;
}

// Starts from the current flags so that av_parse_cpu_caps can apply its changes relative to them;
// the result is then forced.
int TCustomFFmpegOpt::OptCpuFlags(TOptionsContext &, const std::string &, const std::string &arg) {
  unsigned flags = ff::av_get_cpu_flags();
  const int ret = ff::av_parse_cpu_caps(&flags, arg.c_str());
  if (ret < 0)
    return ret;
  ff::av_force_cpu_flags(static_cast<int>(flags));
  return 0;
}

// "[-]file[:specifier][,syncfile[:syncspecifier]]" or "[label]" for an output of -filter_complex.
int TCustomFFmpegOpt::OptMap(TOptionsContext &context, const std::string &,
                             const std::string &arg) {
  // A leading '-' makes this a negative map. It adds no streams and instead marks matching earlier
  // maps as Disabled.
  const bool negative = !arg.empty() && arg[0] == '-';
  std::string map = negative ? arg.substr(1) : arg;
  int syncFile = -1, syncStream = 0;
  // The text after the first comma names the sync stream. For example, "0:a,1:v" maps the audio of
  // input 0 and syncs it to the first video stream of input 1.
  const size_t comma = map.find(',');
  if (comma != std::string::npos) {
    const std::string sync = map.substr(comma + 1);
    map.resize(comma);
    char *end = nullptr;
    // Base 0 lets strtol also read 0x and leading-zero octal forms, not only decimal.
    const long file = std::strtol(sync.c_str(), &end, 0);
    if (file < 0 || file >= InputFileCount())
      return SetOptionError(Format("Invalid sync file index: %ld.", file), AVERROR(EINVAL));
    const std::string specifier = *end == ':' ? end + 1 : end;
    AVFormatContext *input = InputFile(static_cast<int>(file));
    unsigned i = 0;
    // Only the first stream that matches becomes the sync stream.
    for (; i < input->nb_streams; ++i)
      if (CheckStreamSpecifier(input, input->streams[i], specifier) == 1)
        break;
    if (i == input->nb_streams)
      return SetOptionError(
          Format("Sync stream specification in map %s does not match any streams.", arg.c_str()),
          AVERROR(EINVAL));
    syncFile = static_cast<int>(file);
    syncStream = static_cast<int>(i);
  }

  bool matched = false;
  if (!map.empty() && map[0] == '[') {
    TStreamMap m;
    // The label is the text between '[' and the first ']', or up to the end if there is no ']'.
    // For example, "[out]" gives find(']') = 4 and substr(1, 3) = "out".
    m.LinkLabel =
        map.substr(1, map.find(']') == std::string::npos ? std::string::npos : map.find(']') - 1);
    if (m.LinkLabel.empty())
      return SetOptionError(Format("Invalid output link label: %s.", map.c_str()), AVERROR(EINVAL));
    context.StreamMaps.push_back(m);
    matched = true;
  } else {
    char *end = nullptr;
    // The specifier is whatever follows the number, with one leading ':' dropped.
    const long file = std::strtol(map.c_str(), &end, 0);
    if (end == map.c_str() || file < 0 || file >= InputFileCount())
      return SetOptionError(Format("Invalid input file index: %ld.", file), AVERROR(EINVAL));
    const std::string specifier = *end == ':' ? end + 1 : end;
    AVFormatContext *input = InputFile(static_cast<int>(file));
    if (negative) {
      // switches off maps made before, on any stream the specifier matches
      for (TStreamMap &m : context.StreamMaps)
        if (m.LinkLabel.empty() && m.FileIndex == file &&
            CheckStreamSpecifier(input, input->streams[m.StreamIndex], specifier) > 0) {
          m.Disabled = true;
          matched = true;
        }
    } else {
      for (unsigned i = 0; i < input->nb_streams; ++i) {
        // A negative result means the specifier itself is malformed, which fails the whole option.
        // A result of 0 only skips this stream.
        const int ret = CheckStreamSpecifier(input, input->streams[i], specifier);
        if (ret < 0)
          return SetOptionError(Format("Invalid stream specifier: %s.", specifier.c_str()), ret);
        if (ret == 0)
          continue;
        TStreamMap m;
        m.FileIndex = static_cast<int>(file);
        m.StreamIndex = static_cast<int>(i);
        // With no sync part, each map syncs to its own stream.
        m.SyncFileIndex = syncFile >= 0 ? syncFile : m.FileIndex;
        m.SyncStreamIndex = syncFile >= 0 ? syncStream : m.StreamIndex;
        context.StreamMaps.push_back(m);
        matched = true;
      }
    }
  }
  // Also fails when a negative map disables nothing.
  if (!matched)
    return SetOptionError(Format("Stream map \"%s\" matches no streams.", arg.c_str()),
                          AVERROR(EINVAL));
  return 0;
}

// "file.stream.channel[:outfile.outstream]" or "-1[:outfile.outstream]" for a muted channel.
int TCustomFFmpegOpt::OptMapChannel(TOptionsContext &context, const std::string &,
                                    const std::string &arg) {
  TAudioChannelMap m;
  // First tries the muted-channel form: "-1", or "-1:1.0" with ':' and '.' as separators.
  int n = ScanNumbers(arg, ":.", {&m.ChannelIndex, &m.OutputFileIndex, &m.OutputStreamIndex});
  // A count of 2, as in "-1:1", is not accepted here. It falls through to the long form, which
  // then stops at ':' after one number and fails.
  if ((n == 1 || n == 3) && m.ChannelIndex == -1) {
    m.FileIndex = m.StreamIndex = -1;
    // A bare -1 applies to every output audio stream.
    if (n == 1)
      m.OutputFileIndex = m.OutputStreamIndex = -1;
    context.AudioChannelMaps.push_back(m);
    return 0;
  }
  // Reset because the short-form scan may already have written some fields.
  m = TAudioChannelMap();
  // In the long form, "0.1.2:0.1" means file 0, stream 1, channel 2, sent to output file 0, stream
  // 1.
  n = ScanNumbers(
      arg, "..:.",
      {&m.FileIndex, &m.StreamIndex, &m.ChannelIndex, &m.OutputFileIndex, &m.OutputStreamIndex});
  if (n != 3 && n != 5)
    return SetOptionError("Syntax error, mapchan usage: "
                          "[file.stream.channel|-1][:syncfile:syncstream]",
                          AVERROR(EINVAL));
  // With only three numbers, the map applies to every output audio stream.
  if (n != 5)
    m.OutputFileIndex = m.OutputStreamIndex = -1;
  if (m.FileIndex < 0 || m.FileIndex >= InputFileCount())
    return SetOptionError(Format("mapchan: invalid input file index: %d", m.FileIndex),
                          AVERROR(EINVAL));
  AVFormatContext *input = InputFile(m.FileIndex);
  if (m.StreamIndex < 0 || m.StreamIndex >= static_cast<int>(input->nb_streams))
    return SetOptionError(
        Format("mapchan: invalid input file stream index #%d.%d", m.FileIndex, m.StreamIndex),
        AVERROR(EINVAL));
  const AVCodecParameters *par = input->streams[m.StreamIndex]->codecpar;
  if (par->codec_type != AVMEDIA_TYPE_AUDIO)
    return SetOptionError(
        Format("mapchan: stream #%d.%d is not an audio stream.", m.FileIndex, m.StreamIndex),
        AVERROR(EINVAL));
  // The channel index must lie below the input stream's channel count.
  if (m.ChannelIndex < 0 || m.ChannelIndex >= par->ch_layout.nb_channels)
    return SetOptionError(Format("mapchan: invalid audio channel #%d.%d.%d", m.FileIndex,
                                 m.StreamIndex, m.ChannelIndex),
                          AVERROR(EINVAL));
  context.AudioChannelMaps.push_back(m);
  return 0;
}

int TCustomFFmpegOpt::OptRecordingTimestamp(TOptionsContext &, const std::string &name,
                                            const std::string &arg) {
  int64_t us = 0;
  const int ret = ParseTime(name, arg, false, us);
  if (ret < 0)
    return ret;
  // The microseconds are cut to whole seconds for gmtime_r. %F and %T give an ISO 8601 date and
  // time, and %z prints +0000 for this UTC time.
  const time_t seconds = static_cast<time_t>(us / 1000000);
  struct tm utc = {};
  char text[128] = {};
  if (gmtime_r(&seconds, &utc) == nullptr ||
      std::strftime(text, sizeof(text), "creation_time=%FT%T%z", &utc) == 0)
    return SetOptionError(
        Format("Invalid date specification for %s: %s", name.c_str(), arg.c_str()),
        AVERROR(EINVAL));
  const std::string metadata = text;
  LogF(llWarning, "%s is deprecated, set the 'creation_time' metadata tag instead.", name.c_str());
  // Re-enters the parser as -metadata, so the tag is checked and stored exactly as if it had been
  // given directly.
  return ParseOption("metadata", &metadata);
}

// Rewritten as -frames with the media letter as specifier, so that -frames' own table entry parses
// and stores the value.
int TCustomFFmpegOpt::OptDataFrames(TOptionsContext &, const std::string &,
                                    const std::string &arg) {
  return ParseOption("frames:d", &arg);
}

int TCustomFFmpegOpt::OptVideoFrames(TOptionsContext &, const std::string &,
                                     const std::string &arg) {
  return ParseOption("frames:v", &arg);
}

int TCustomFFmpegOpt::OptAudioFrames(TOptionsContext &, const std::string &,
                                     const std::string &arg) {
  return ParseOption("frames:a", &arg);
}

int TCustomFFmpegOpt::OptProgress(TOptionsContext &, const std::string &, const std::string &arg) {
  // "-" means standard output, reached through FFmpeg's pipe protocol.
  const std::string url = arg == "-" ? "pipe:" : arg;
  AVIOContext *output = nullptr;
  const int ret = ff::avio_open2(&output, url.c_str(), AVIO_FLAG_WRITE, nullptr, nullptr);
  if (ret < 0) {
    return SetOptionError(
        Format("Failed to open progress URL \"%s\": %s", url.c_str(), ErrorText(ret).c_str()), ret);
  }
  // An earlier progress output is closed only after the new URL has opened, so a failed -progress
  // keeps the previous one.
  if (progressOutput_ != nullptr)
    ff::avio_closep(&progressOutput_);
  progressOutput_ = output;
  return 0;
}

// Names match regardless of case. Numbers from -1 to 2, and vsDrop's value, are also accepted; for
// example "1" gives vsCfr.
int TCustomFFmpegOpt::OptVsync(TOptionsContext &, const std::string &name, const std::string &arg) {
  static const struct {
    const char *name;
    int method;
  } methods[] = {{"cfr", vsCfr}, {"vfr", vsVfr}, {"passthrough", vsPassthrough}, {"drop", vsDrop}};
  for (const auto &entry : methods)
    if (strcasecmp(arg.c_str(), entry.name) == 0) {
      settings_.VideoSyncMethod = entry.method;
      return 0;
    }
  long long number = 0;
  if (ParseWholeLong(arg, number) && ((number >= vsAuto && number <= vsVfr) || number == vsDrop)) {
    settings_.VideoSyncMethod = static_cast<int>(number);
    return 0;
  }
  return SetOptionError(
      Format("The value for \"%s\" was \"%s\" which is invalid", name.c_str(), arg.c_str()),
      AVERROR(EINVAL));
}

int TCustomFFmpegOpt::OptQscale(TOptionsContext &, const std::string &name,
                                const std::string &arg) {
  // -qscale alone goes to video. A suffixed form keeps its suffix: "qscale:a" becomes "q" + ":a" =
  // "q:a".
  if (name == "qscale") {
    Log(llWarning, "Please use -q:a or -q:v, -qscale is ambiguous");
    return ParseOption("q:v", &arg);
  }
  return ParseOption("q" + name.substr(std::strlen("qscale")), &arg);
}

int TCustomFFmpegOpt::OptProfile(TOptionsContext &context, const std::string &name,
                                 const std::string &arg) {
  // A bare -profile is sent to video streams. A suffixed -profile:a passes through unchanged.
  if (name == "profile") {
    Log(llWarning, "Please use -profile:a or -profile:v, -profile is ambiguous");
    return OptDefault(context, "profile:v", arg);
  }
  return OptDefault(context, name, arg);
}

// Graphs are task-wide and kept in the order given, whichever file's options they appear among.
int TCustomFFmpegOpt::OptFilterComplex(TOptionsContext &, const std::string &,
                                       const std::string &arg) {
  settings_.FilterGraphs.push_back(arg);
  return 0;
}

int TCustomFFmpegOpt::OptAttach(TOptionsContext &context, const std::string &,
                                const std::string &arg) {
  context.Attachments.push_back(arg);
  return 0;
}

// Always fails, so parsing stops with a message that names the filter to use instead.
int TCustomFFmpegOpt::OptFrameCrop(TOptionsContext &, const std::string &name,
                                   const std::string &) {
  return SetOptionError(
      Format("Option \"%s\" has been removed, use the crop filter instead", name.c_str()),
      AVERROR(EINVAL));
}

int TCustomFFmpegOpt::OptPad(TOptionsContext &, const std::string &name, const std::string &) {
  return SetOptionError(
      Format("Option \"%s\" has been removed, use the pad filter instead", name.c_str()),
      AVERROR(EINVAL));
}

// Decoders of current FFmpeg no longer export the quantiser this option copied.
int TCustomFFmpegOpt::OptSameq(TOptionsContext &, const std::string &name, const std::string &) {
  return SetOptionError(
      Format("Option \"%s\" was removed. If you are looking for an option to preserve the "
             "quality (which is not what -%s was for), use -qscale 0 or an equivalent quality "
             "factor option.",
             name.c_str(), name.c_str()),
      AVERROR(EINVAL));
}

// Rewritten as -codec with a media specifier, so -vcodec libx264 stores the same entry as -c:v
// libx264.
int TCustomFFmpegOpt::OptVideoCodec(TOptionsContext &, const std::string &,
                                    const std::string &arg) {
  return ParseOption("codec:v", &arg);
}

int TCustomFFmpegOpt::OptAudioCodec(TOptionsContext &, const std::string &,
                                    const std::string &arg) {
  return ParseOption("codec:a", &arg);
}

int TCustomFFmpegOpt::OptSubtitleCodec(TOptionsContext &, const std::string &,
                                       const std::string &arg) {
  return ParseOption("codec:s", &arg);
}

int TCustomFFmpegOpt::OptDataCodec(TOptionsContext &, const std::string &, const std::string &arg) {
  return ParseOption("codec:d", &arg);
}

// The timecode goes to the global metadata, specifier g, and also to the gop_timecode codec
// option. If the metadata step fails, the codec option is left unset.
int TCustomFFmpegOpt::OptTimecode(TOptionsContext &context, const std::string &,
                                  const std::string &arg) {
  const std::string metadata = "timecode=" + arg;
  const int ret = ParseOption("metadata:g", &metadata);
  if (ret < 0)
    return ret;
  context.CodecOptions.Set("gop_timecode", arg);
  return 0;
}

int TCustomFFmpegOpt::OptDeinterlace(TOptionsContext &, const std::string &name,
                                     const std::string &) {
  LogF(llWarning, "-%s is deprecated, use -filter:v yadif instead", name.c_str());
  // Sets a task-wide flag rather than a per-file option, and never fails.
  settings_.DoDeinterlace = 1;
  return 0;
}

int TCustomFFmpegOpt::OptVstats(TOptionsContext &context, const std::string &name,
                                const std::string &) {
  // The file name comes from the local time of day; 14:05:09 gives vstats_140509.log. Two runs in
  // the same second get the same name.
  const time_t now = std::time(nullptr);
  struct tm local = {};
  localtime_r(&now, &local);
  return OptVstatsFile(
      context, name, Format("vstats_%02d%02d%02d.log", local.tm_hour, local.tm_min, local.tm_sec));
}

int TCustomFFmpegOpt::OptVstatsFile(TOptionsContext &, const std::string &,
                                    const std::string &arg) {
  settings_.VStatsFilename = arg;
  return 0;
}

int TCustomFFmpegOpt::OptVideoFilters(TOptionsContext &, const std::string &,
                                      const std::string &arg) {
  return ParseOption("filter:v", &arg);
}

int TCustomFFmpegOpt::OptAudioFilters(TOptionsContext &, const std::string &,
                                      const std::string &arg) {
  return ParseOption("filter:a", &arg);
}

// -vtag, -atag, -stag, -vbsf, -absf: the per-stream option with the media letter as specifier.
int TCustomFFmpegOpt::OptOldToNew(TOptionsContext &, const std::string &name,
                                  const std::string &arg) {
  // For example, "vtag" becomes "tag:v" and "absf" becomes "bsf:a".
  return ParseOption(name.substr(1) + ":" + name[0], &arg);
}

// For example, "1:33" gives output stream 1 the id 33. The list grows with zeros, so unnamed
// streams keep id 0.
int TCustomFFmpegOpt::OptStreamId(TOptionsContext &context, const std::string &name,
                                  const std::string &arg) {
  const size_t colon = arg.find(':');
  if (colon == std::string::npos)
    return SetOptionError(Format("Invalid value \"%s\" for option \"%s\", required syntax is "
                                 "\"index:value\"",
                                 arg.c_str(), name.c_str()),
                          AVERROR(EINVAL));
  double index = 0, id = 0;
  // The index is limited to 0 to kMaxStreams - 1, which also limits the resize below.
  int ret = ParseNumber(name, arg.substr(0, colon), OPT_INT, 0, kMaxStreams - 1, index);
  if (ret >= 0)
    ret = ParseNumber(name, arg.substr(colon + 1), OPT_INT, 0, INT_MAX, id);
  if (ret < 0)
    return ret;
  std::vector<int> &ids = context.StreamIdMap;
  if (ids.size() <= static_cast<size_t>(index))
    ids.resize(static_cast<size_t>(index) + 1, 0);
  ids[static_cast<size_t>(index)] = static_cast<int>(id);
  return 0;
}

int TCustomFFmpegOpt::OptBitrate(TOptionsContext &context, const std::string &name,
                                 const std::string &arg) {
  // A bare -b is sent to video streams. -b:a and other suffixed forms pass through unchanged.
  if (name == "b") {
    Log(llWarning, "Please use -b:a or -b:v, -b is ambiguous");
    return OptDefault(context, "b:v", arg);
  }
  return OptDefault(context, name, arg);
}

int TCustomFFmpegOpt::OptAudioQscale(TOptionsContext &, const std::string &,
                                     const std::string &arg) {
  return ParseOption("q:a", &arg);
}

// Sets the codec's layout and the matching channel count for the same streams.
int TCustomFFmpegOpt::OptChannelLayout(TOptionsContext &context, const std::string &name,
                                       const std::string &arg) {
  // The layout is used only to get its canonical text and channel count, then released. Both
  // failure paths release it as well.
  AVChannelLayout layout = {};
  if (ff::av_channel_layout_from_string(&layout, arg.c_str()) < 0 || layout.nb_channels <= 0) {
    ff::av_channel_layout_uninit(&layout);
    return SetOptionError(Format("Unknown channel layout: %s", arg.c_str()), AVERROR(EINVAL));
  }
  char description[128] = {};
  const int described = ff::av_channel_layout_describe(&layout, description, sizeof(description));
  const int channels = layout.nb_channels;
  ff::av_channel_layout_uninit(&layout);
  // av_channel_layout_describe answers the length it needed. A value above the buffer size means
  // the text was cut.
  if (described < 0 || described > static_cast<int>(sizeof(description)))
    return SetOptionError(Format("Unknown channel layout: %s", arg.c_str()), AVERROR(EINVAL));

  // The specifier keeps its colon: a name ending in ":a" gives ":a". The layout then goes to
  // "ch_layout:a" and the count to -ac:a, for the same streams.
  const size_t colon = name.find(':');
  const std::string specifier = colon == std::string::npos ? std::string() : name.substr(colon);
  context.CodecOptions.Set("ch_layout" + specifier, description);
  const std::string count = std::to_string(channels);
  return ParseOption("ac" + specifier, &count);
}

// Forwarded to the default row under the new name, so the library's option tables decide whether
// the name exists.
int TCustomFFmpegOpt::OptVideoChannel(TOptionsContext &context, const std::string &,
                                      const std::string &arg) {
  Log(llWarning, "This option is deprecated, use -channel.");
  return OptDefault(context, "channel", arg);
}

int TCustomFFmpegOpt::OptVideoStandard(TOptionsContext &context, const std::string &,
                                       const std::string &arg) {
  Log(llWarning, "This option is deprecated, use -standard.");
  return OptDefault(context, "standard", arg);
}

// The whole preset file is applied by ApplyPresetFile, and its result becomes the option's result.
int TCustomFFmpegOpt::OptPreset(TOptionsContext &, const std::string &, const std::string &arg) {
  return ApplyPresetFile(arg);
}

int TCustomFFmpegOpt::OptVideoHook(TOptionsContext &, const std::string &, const std::string &arg) {
  // A failed module load is turned into a RaiseError call rather than a negative return value.
  if (AddVideoHookModule(arg) < 0)
    RaiseError("Failed to add video hook function: " + arg);
  return 0;
}

int TCustomFFmpegOpt::OptVideoHookBitsPixel(TOptionsContext &, const std::string &name,
                                            const std::string &arg) {
  double bits = 0;
  // The value is parsed over the full int range, then limited to the five depths accepted below.
  // For example, 32 is kept, while 12 fails and leaves the setting unchanged.
  const int ret = ParseNumber(name, arg, OPT_INT, INT_MIN, INT_MAX, bits);
  if (ret < 0)
    return ret;
  const int value = static_cast<int>(bits);
  if (value != 8 && value != 15 && value != 16 && value != 24 && value != 32)
    return SetOptionError(Format("Invalid BitsPixel %d", value), AVERROR(EINVAL));
  settings_.VideoHookBitsPixel = value;
  return 0;
}

// TimeStart and TimeLength take plain seconds. They are stored through the microsecond forms of
// -ss and -t.
int TCustomFFmpegOpt::OptTimeStart(TOptionsContext &, const std::string &, const std::string &arg) {
  return SecondsAsMicroseconds("ss_microsecond", arg);
}

int TCustomFFmpegOpt::OptTimeLength(TOptionsContext &, const std::string &,
                                    const std::string &arg) {
  return SecondsAsMicroseconds("t_microsecond", arg);
}

// Seconds with a decimal point, the same in every locale.
int TCustomFFmpegOpt::SecondsAsMicroseconds(const char *target, const std::string &arg) {
  // For example, " 1.5 " trims to "1.5" and passes 1500000 to ss_microsecond. from_chars ignores
  // the locale, so "1,5" is refused.
  const std::string text = Trimmed(arg);
  double seconds = 0;
  const char *end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, seconds);
  // Beyond about 292 000 years the microseconds no longer fit in 64 bits.
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(seconds) ||
      std::fabs(seconds) >= 9.2e12)
    return SetOptionError(Format("'%s' is not a valid floating point value", arg.c_str()),
                          AVERROR(EINVAL));
  // Rounded to the nearest microsecond rather than truncated. It is then handed back as text, so
  // the microsecond option's own parser stores it.
  const std::string us = std::to_string(std::llround(seconds * 1000000.0));
  return ParseOption(target, &us);
}

} // namespace tarvo
