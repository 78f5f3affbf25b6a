// tarvo-convert: converts video files from a script with the profiles of the application.
#include "cli/CommandLine.h"
#include "cli/ConvertRun.h"
#include "cli/StopSignals.h"
#include "core/FileVersion.h"
#include "core/SystemHelpers.h"
#include "model/AppPaths.h"

#include <iostream>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// Columns of the terminal on standard output, or 0 when it is not a terminal or the query fails;
// the bar line takes 0 as no limit.
int terminalColumns() {
  winsize size{};
  return ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
}

} // namespace

int main(int argc, char **argv) {
  using namespace tarvo;
  // Before any thread starts.
  app::KeepOneHeap();
  // Blocks the stop signals before anything can start another thread, and stays alive until main
  // returns.
  cli::TStopSignals stopSignals;
  // argv[0] is skipped.
  cli::TParseResult parsed = cli::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.Error.empty()) {
    std::cerr << "tarvo-convert: " << parsed.Error << " (see --help)\n";
    return cli::exitBadArgument;
  }
  if (parsed.Options.Help) {
    std::cout << cli::UsageText();
    return 0;
  }
  if (parsed.Options.Version) {
    std::cout << "Tarvo Video Converter " << app::VersionText(app::GetFileVersion(app::ExePath()))
              << "\n";
    return 0;
  }
  std::string exeDir = app::ExeDir();
  // The width is passed as a function, not a number, so each redraw of the bar reads the
  // terminal's size after any resize.
  cli::TRunEnvironment environment{exeDir,
                                   app::ResourceDir(exeDir),
                                   app::ResolveDataFolder(exeDir),
                                   std::cout,
                                   std::cerr,
                                   isatty(STDOUT_FILENO) == 1,
                                   terminalColumns,
                                   &stopSignals};
  return cli::RunConvert(parsed.Options, environment);
}
