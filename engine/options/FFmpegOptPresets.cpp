// Preset blocks (one "key=value" per line) and preset files (-apre, -vpre, -spre, -fpre).
#include "engine/options/FFmpegOpt.h"

#include "engine/binding/FFUtils.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tarvo {

namespace {

// Returns an empty string when the text holds only blanks; otherwise it cuts from the first to the
// last non-blank character, so " a=b \r" becomes "a=b".
std::string Trim(const std::string &text) {
  const char *blanks = " \t\r\n\f\v";
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos)
    return std::string();
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The search resumes just after the inserted text, so a replacement that itself contains the
// searched text is not scanned again.
void ReplaceAll(std::string &text, const std::string &from, const std::string &to) {
  for (size_t pos = text.find(from); pos != std::string::npos;
       pos = text.find(from, pos + to.size()))
    text.replace(pos, from.size(), to);
}

// Every kind of line break, and the "<CRLF>" marker that lets a block travel on one line, as
// a line feed.
std::string NormalizeLineBreaks(std::string text) {
  // Pairs go first, so "\r\n" becomes one line feed; replacing lone '\r' first would turn the pair
  // into two breaks and an empty line.
  ReplaceAll(text, "\r\n", "\n");
  std::replace(text.begin(), text.end(), '\r', '\n');
  ReplaceAll(text, "<CRLF>", "\n");
  return text;
}

// A line with Skip set is not an error; a line with neither flag set is a syntax error.
struct TPresetLine {
  bool Skip = false; // empty or a comment
  bool Valid = false;
  std::string Key, Value;
};

// Expects an already trimmed line, so '#' counts as a comment only in the first column. It splits
// at the first '=', so the value may hold more '=': "flags=+a=b" gives key "flags" and value
// "+a=b". An empty key or value, as in "b:v=", leaves Valid false.
TPresetLine SplitPresetLine(const std::string &line) {
  TPresetLine parsed;
  if (line.empty() || line[0] == '#') {
    parsed.Skip = true;
    return parsed;
  }
  const size_t equals = line.find('=');
  if (equals == std::string::npos)
    return parsed;
  parsed.Key = Trim(line.substr(0, equals));
  parsed.Value = Trim(line.substr(equals + 1));
  parsed.Valid = !parsed.Key.empty() && !parsed.Value.empty();
  return parsed;
}

std::string Lowercase(std::string text) {
  // The character goes through unsigned char because std::tolower is undefined for negative values
  // other than EOF.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

} // namespace

// The whole block is trimmed before line breaks are normalized, so blank lines at its ends vanish.
// The error text is cleared before each line, so a strict error carries only that line's message;
// without strict_, bad lines are passed over and the rest still apply.
void TCustomFFmpegOpt::ParsePresets(const std::string &presets) {
  if (presets.empty())
    return;
  Log(llInfo, "ParsePresets: " + presets);
  std::istringstream lines(NormalizeLineBreaks(Trim(presets)));
  std::string line;
  while (std::getline(lines, line)) {
    lastOptionError_.clear();
    if (!ParsePresetLine(Trim(line)) && strict_)
      RaiseError(lastOptionError_);
  }
}

bool TCustomFFmpegOpt::ParsePresetLine(const std::string &line) {
  const TPresetLine parsed = SplitPresetLine(line);
  if (parsed.Skip)
    return true;
  if (!parsed.Valid) {
    SetOptionError(Format("Invalid syntax: \"%s\"", line.c_str()), AVERROR(EINVAL));
    return false;
  }
  // AppendOptionError adds the line and its parse to whatever error ApplyPresetPair left behind.
  if (ApplyPresetPair(parsed.Key, parsed.Value) < 0) {
    AppendOptionError(Format("Invalid option or argument: \"%s\", parsed as \"%s\" = \"%s\"",
                             line.c_str(), parsed.Key.c_str(), parsed.Value.c_str()));
    return false;
  }
  return true;
}

// The four codec keys are matched in any case and become a stream-specific codec option:
// "VCodec=libx264" calls ParseOption("codec:v", "libx264"). Every other key keeps its original
// case and goes to OptDefault on context_.
int TCustomFFmpegOpt::ApplyPresetPair(const std::string &key, const std::string &value) {
  const std::string lower = Lowercase(key);
  if (lower == "acodec" || lower == "vcodec" || lower == "scodec" || lower == "dcodec")
    return ParseOption(std::string("codec:") + lower[0], &value);
  return OptDefault(context_, key, value);
}

// Unlike ParsePresets, a syntax error ends the file at once whatever strict_ is. An option error
// ends it only when strict_ is set; otherwise reading goes on and 0 is returned. "<CRLF>" markers
// are not expanded here, while Trim drops a trailing '\r'.
int TCustomFFmpegOpt::ApplyPresetFile(const std::string &fileName) {
  std::error_code error;
  std::ifstream file;
  // Only a regular file: a folder or a device would read nothing or never end.
  if (std::filesystem::is_regular_file(fileName, error))
    file.open(fileName);
  // One message covers a missing path, a non-regular file and a failed open. Passing error_code
  // keeps is_regular_file from throwing.
  if (!file.is_open())
    return SetOptionError(Format("Preset file \"%s\" not found", fileName.c_str()),
                          AVERROR(EINVAL));
  // The bare file name is used only in the debug log.
  const std::string shortName = std::filesystem::path(fileName).filename().string();
  std::string raw;
  while (std::getline(file, raw)) {
    const std::string line = Trim(raw);
    const TPresetLine parsed = SplitPresetLine(line);
    if (parsed.Skip)
      continue;
    if (!parsed.Valid)
      return SetOptionError(Format("%s: Invalid syntax: \"%s\"", fileName.c_str(), line.c_str()),
                            AVERROR(EINVAL));
    LogF(llDebug, "ffpreset[%s]: set \"%s\" = \"%s\"", shortName.c_str(), parsed.Key.c_str(),
         parsed.Value.c_str());
    const int ret = ApplyPresetPair(parsed.Key, parsed.Value);
    if (ret < 0) {
      AppendOptionError(Format("%s: Invalid option or argument: \"%s\", parsed as \"%s\" = \"%s\"",
                               fileName.c_str(), line.c_str(), parsed.Key.c_str(),
                               parsed.Value.c_str()));
      if (strict_)
        return ret;
    }
  }
  return 0;
}

} // namespace tarvo
