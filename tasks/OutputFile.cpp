#include "tasks/OutputFile.h"

#include <filesystem>

namespace tarvo {

namespace fs = std::filesystem;

std::string PartialOutputName(const std::string &outputFile) {
  fs::path path(outputFile);
  return (path.parent_path() / ("." + path.stem().string() + ".part" + path.extension().string()))
      .string();
}

bool ReachesSource(const std::string &outputFile, const std::string &sourceFile) {
  // Follows links; a missing file or a dangling link reaches nothing.
  std::error_code ec;
  return fs::equivalent(outputFile, sourceFile, ec) && !ec;
}

bool CommitOutput(const std::string &partialFile, const std::string &outputFile,
                  std::string &error) {
  std::error_code ec;
  fs::rename(partialFile, outputFile, ec);
  if (ec) {
    error = "Cannot move the converted file into place: " + outputFile + ": " + ec.message();
    DiscardOutput(partialFile);
    return false;
  }
  return true;
}

void DiscardOutput(const std::string &partialFile) {
  std::error_code ec;
  fs::remove(partialFile, ec);
}

} // namespace tarvo
