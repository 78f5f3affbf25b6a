#pragma once

#include <string>
#include <vector>

namespace tarvo::test {

struct ProcessResult {
  int exitCode = -1;  // -1 when the process did not end normally
  std::string output; // standard output and standard error, interleaved
};

// Runs a program (no shell) and waits for it; the arguments are passed as they are.
ProcessResult runProcess(const std::vector<std::string> &argv);

// Runs the ffmpeg command-line tool with "-hide_banner -loglevel error -y" before the arguments.
// Test media is made with it; the product never calls it.
ProcessResult runFfmpeg(const std::vector<std::string> &args);

// ffprobe's value of one entry, for example probeEntry(file, "stream=codec_name", "v:0").
std::string probeEntry(const std::string &file, const std::string &entry,
                       const std::string &streams = "");

} // namespace tarvo::test
