#pragma once
// One run of tarvo-convert: import the files, apply the chosen profile, then print or convert.

#include "cli/CommandLine.h"

#include <functional>
#include <ostream>

namespace tarvo::cli {

// Exit statuses of tarvo-convert.
enum TExitStatus { exitAllConverted = 0, exitSomeFailed = 1, exitBadArgument = 2 };

class TStopSignals;

struct TRunEnvironment {
  std::string ExeDir;      // application folder, with trailing "/"
  std::string ResourceDir; // folder of Languages/ and sizeconfig.txt, with trailing "/"
  std::string DataDir;     // data folder of config.ini and output.txt, with trailing "/"
  std::ostream &Out;
  std::ostream &Err;
  bool Terminal = false;        // Out is a terminal: progress bars redrawn in place
  std::function<int()> Columns; // the terminal's width now, 0 when unknown
  TStopSignals *Stop = nullptr; // Ctrl+C and SIGTERM
};

// A run ended by a stop signal returns 128 + the signal's number.
int RunConvert(const TCommandLine &options, TRunEnvironment &environment);

} // namespace tarvo::cli
