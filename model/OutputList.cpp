/*
 * Keeps the converted-file list as raw lines of "path=duration|size"; add, remove and
 * pruneAndStore change it in memory, and only pruneAndStore writes the file back.
 */
#include "model/OutputList.h"

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include "core/AtomicFile.h"
#include "core/Format.h"
#include "core/TextFile.h"

namespace tarvo::app {
namespace {

// Anything stat can reach that is not a folder counts; stat follows symbolic links.
bool isExistingFile(const std::string &path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

} // namespace

OutputLine splitOutputLine(const std::string &line) {
  const auto eq = line.rfind('=');
  if (eq == std::string::npos)
    return {"", line};
  // Example: "/v/a=b.mp4=x|y" splits into "/v/a=b.mp4" and "x|y"; a line without "=" gets an empty
  // name.
  return {line.substr(0, eq), line.substr(eq + 1)};
}

std::string FormatDuration(int64_t microseconds) {
  if (microseconds == kNoTime)
    return "N/A";
  // Negative times count as zero; 3,725,000,000 microseconds are 3725 seconds, printed "01:02:05",
  // and hours grow past two digits.
  const int64_t seconds = std::max<int64_t>(microseconds, 0) / 1000000;
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.2lld:%.2lld:%.2lld",
                static_cast<long long>(seconds / 3600), static_cast<long long>(seconds / 60 % 60),
                static_cast<long long>(seconds % 60));
  return buffer;
}

void OutputList::load(const std::string &file) {
  lines_.clear();
  unreadable_ = false;
  // A missing file leaves unreadable_ false, so pruneAndStore may delete or rewrite it; only a
  // file that exists but fails to read is guarded.
  if (::access(file.c_str(), F_OK) != 0)
    return;
  auto text = readTextFile(file);
  unreadable_ = !text;
  if (text)
    lines_ = splitLines(text->text);
}

bool OutputList::add(const std::string &outputFile, int64_t durationMicroseconds,
                     int64_t sizeBytes) {
  if (!isExistingFile(outputFile))
    return false;
  lines_.push_back(outputFile + "=" + FormatDuration(durationMicroseconds) + "|" +
                   FormatFileSize(sizeBytes));
  return true;
}

bool OutputList::remove(const std::string &path) {
  const auto it = std::find_if(lines_.begin(), lines_.end(), [&](const std::string &line) {
    return splitOutputLine(line).name == path;
  });
  if (it == lines_.end())
    return false;
  lines_.erase(it);
  return true;
}

bool OutputList::pruneAndStore(const std::string &file) {
  std::erase_if(
      lines_, [](const std::string &line) { return !isExistingFile(splitOutputLine(line).name); });
  if (lines_.empty())
    return unreadable_ || ::unlink(file.c_str()) == 0 || ::access(file.c_str(), F_OK) != 0;
  std::string text;
  for (const std::string &line : lines_)
    text += line + "\r\n";
  return writeFileAtomically(file, encodeText(text, TextEncoding::Utf16LeBom));
}

} // namespace tarvo::app
