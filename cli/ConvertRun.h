#pragma once
// One run of tarvo-convert: import the files, apply the chosen profile, then print or convert.

#include "cli/CommandLine.h"

#include <atomic>
#include <ostream>

namespace tarvo::cli {

// Exit statuses of tarvo-convert.
enum TExitStatus { exitAllConverted = 0, exitSomeFailed = 1, exitBadArgument = 2 };

struct TRunEnvironment {
  std::string ExeDir;  // application folder, with trailing "/"
  std::string DataDir; // data folder of config.ini and output.txt, with trailing "/"
  std::ostream &Out;
  std::ostream &Err;
  bool Terminal = false; // Out is a terminal: progress bars redrawn in place
  const std::atomic<bool> *Interrupted = nullptr; // set by Ctrl+C
};

int RunConvert(const TCommandLine &options, TRunEnvironment &environment);

} // namespace tarvo::cli
