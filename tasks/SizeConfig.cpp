/*
 * Holds the frame-size table's lines and parses a line's leading width x height. load reads a text
 * file, falling back to the built-in table when it cannot be read, contains a NUL byte or has no
 * lines. frameSizeText then picks a line by index or formats the source size.
 */
#include "tasks/SizeConfig.h"

#include <charconv>

#include "core/TextFile.h"

namespace tarvo::tasks {
namespace {

// Widths and heights above this are rejected like malformed ones.
constexpr int kMaxDimension = 16384;

// One NUL byte anywhere is enough to treat the whole file as binary and ignore it.
bool looksBinary(const std::string &text) {
  return text.find('\0') != std::string::npos;
}

std::optional<int> dimension(std::string_view digits) {
  int value = 0;
  // from_chars must consume every digit: "12a" stops at 'a' and fails, as do "", 0 and 16385.
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || value < 1 ||
      value > kMaxDimension)
    return std::nullopt;
  return value;
}

} // namespace

SizeConfig SizeConfig::builtIn() {
  return fromLines({"Original size", "176x144 QCIF", "320x240 QVGA", "480x320 HVGA (3:2)",
                    "640x360 nHD (16:9)", "640x480 VGA (4:3)", "720x480 DVD NTSC",
                    "720x576 DVD PAL", "854x480 FWVGA (16:9)", "1280x720 HD 720p (16:9)",
                    "1920x1080 Full HD 1080p", "960x540 qHD (16:9)", "1024x768 XGA (4:3)",
                    "2560x1440 QHD 1440p", "3840x2160 4K UHD"});
}

SizeConfig SizeConfig::fromLines(std::vector<std::string> lines) {
  SizeConfig config;
  config.lines_ = std::move(lines);
  return config;
}

SizeConfig SizeConfig::load(const std::string &path) {
  auto text = app::readTextFile(path);
  if (!text || looksBinary(text->text))
    return builtIn();
  auto lines = app::splitLines(text->text);
  return lines.empty() ? builtIn() : fromLines(std::move(lines));
}

std::string SizeConfig::frameSizeText(int index, int sourceWidth, int sourceHeight) const {
  // Index 0 labels "keep the source size", so it falls through like a missing line, e.g. 640*360.
  if (index >= 1 && static_cast<std::size_t>(index) < lines_.size())
    return lines_[index];
  return std::to_string(sourceWidth) + "*" + std::to_string(sourceHeight);
}

std::optional<FrameSize> ParseFrameSize(const std::string &line) {
  // Only the text before the first space counts: "1280x720 HD" gives "1280x720", split at the
  // first 'x' into "1280" and "720"; "Original size" gives "Original", which has no 'x'.
  const std::string_view size = std::string_view(line).substr(0, line.find(' '));
  const auto x = size.find('x');
  if (x == std::string_view::npos)
    return std::nullopt;
  const auto width = dimension(size.substr(0, x));
  const auto height = dimension(size.substr(x + 1));
  if (!width || !height)
    return std::nullopt;
  return FrameSize{*width, *height};
}

} // namespace tarvo::tasks
