// tarvo-convert: converts video files from a script with the profiles of the application.
#include "cli/CommandLine.h"
#include "cli/ConvertRun.h"
#include "core/FileVersion.h"
#include "model/AppPaths.h"

#include <atomic>
#include <csignal>
#include <iostream>
#include <unistd.h>

namespace {

std::atomic<bool> interrupted{false};

// The first Ctrl+C stops cleanly; a second one ends the program at once.
void onInterrupt(int) {
  interrupted = true;
  std::signal(SIGINT, SIG_DFL);
}

} // namespace

int main(int argc, char **argv) {
  using namespace tarvo;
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
  std::signal(SIGINT, onInterrupt);
  std::signal(SIGTERM, onInterrupt);
  std::string exeDir = app::ExeDir();
  cli::TRunEnvironment environment{exeDir,    app::ResolveDataFolder(exeDir), std::cout,
                                   std::cerr, isatty(STDOUT_FILENO) == 1,     &interrupted};
  return cli::RunConvert(parsed.Options, environment);
}
