#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo::app {

// One line of the converted-file list: the output file's path, "=", then the duration and size
// texts joined by "|". Split at the last "=", so a path holding "=" stays whole.
struct OutputLine {
  std::string name;
  std::string value;
};
OutputLine splitOutputLine(const std::string &line);

// The time FFmpeg reports for "no time" (AV_NOPTS_VALUE).
inline constexpr int64_t kNoTime = INT64_MIN;

// "%.2d:%.2d:%.2d" with unbounded hours from microseconds; "N/A" for kNoTime.
std::string FormatDuration(int64_t microseconds);

// Where a data folder keeps its converted-file list.
inline std::string OutputListFile(const std::string &dataDir) {
  return dataDir + "output.txt";
}

// The list of converted files kept in output.txt of the data folder.
class OutputList {
public:
  // The file's lines as they stand; a missing file gives an empty list.
  void load(const std::string &file);
  // Appends a line for an output file that exists now; false (nothing added) otherwise.
  bool add(const std::string &outputFile, int64_t durationMicroseconds, int64_t sizeBytes);
  // Removes the first line whose name equals the path exactly.
  bool remove(const std::string &path);
  // Drops every line whose file no longer exists, then writes the list as UTF-16LE with a
  // byte-order mark and CR LF, or deletes the file when no line is left.
  bool pruneAndStore(const std::string &file);

  std::size_t count() const { return lines_.size(); }
  const std::vector<std::string> &lines() const { return lines_; }

private:
  std::vector<std::string> lines_;
  // The file existed but could not be read: it is not deleted for want of lines.
  bool unreadable_ = false;
};

} // namespace tarvo::app
