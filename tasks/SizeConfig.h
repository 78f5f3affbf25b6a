#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tarvo::tasks {

// The frame-size table (sizeconfig.txt of the application folder): line 0 labels "keep the source
// size"; line n >= 1 starts with width "x" height, optionally followed by a space and a note.
class SizeConfig {
public:
  // The file's lines. A missing, unreadable, binary or oversized file gives the built-in table,
  // so the frame-size lists are never empty.
  static SizeConfig load(const std::string &path);
  static SizeConfig builtIn();
  static SizeConfig fromLines(std::vector<std::string> lines);

  const std::vector<std::string> &lines() const { return lines_; }

  // Index n >= 1 with a line gives that line; index 0 and an index without a line give the
  // source size as width "*" height.
  std::string frameSizeText(int index, int sourceWidth, int sourceHeight) const;

private:
  std::vector<std::string> lines_;
};

struct FrameSize {
  int width = 0;
  int height = 0;
};
// The size at the start of a line ("1280x720 HD" gives 1280, 720); nothing when it has none.
std::optional<FrameSize> ParseFrameSize(const std::string &line);

} // namespace tarvo::tasks
