// The tarvo executable: information options, then the start-up of the application.
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "app/MainFrame.h"
#include "core/InstanceMarker.h"
#include "i18n/Language.h"
#include "model/AppPaths.h"
#include "model/Startup.h"
#include "platform/Application.h"
#include "platform/EngineQueue.h"
#include "platform/Shell.h"
#include "platform/SingleInstance.h"

namespace {

using namespace tarvo;

constexpr int kCommandFileDelayMs = 100;

void say(const char *format, const std::string &text = {}) {
  std::printf(format, text.c_str());
  std::fflush(stdout);
}

void printUsage() {
  std::printf("Usage: tarvo [LIST_FILE]\n"
              "       tarvo --version | --help\n\n"
              "%s: converts video files for mobile phones, tablets and computers.\n\n"
              "  LIST_FILE   a text file of video files, one per line, added at start\n"
              "  --version   print the version and exit\n"
              "  --help      print this help and exit\n\n"
              "A second start while the application runs brings its window forward.\n",
              app::kAppTitle);
}

// --version and --help are answered without a display; the exit code when one was given.
std::optional<int> answerInformationOptions(int argc, char **argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("%s %s\n", app::kAppTitle,
                  app::VersionText(app::GetFileVersion(app::ExePath())).c_str());
      return 0;
    }
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      printUsage();
      return 0;
    }
  }
  return std::nullopt;
}

// The first show: the command-line list file is read a moment after the loop runs.
void scheduleCommandFile(platform::Timer &timer, app::AppState &state, int argc, char **argv) {
  if (argc < 2)
    return;
  state.CommandFile = argv[1];
  timer.start(kCommandFileDelayMs, true);
}

void addCommandFiles(const app::AppState &state) {
  const auto files = app::ReadCommandFile(state.CommandFile);
  if (!files.empty())
    say("tarvo: %s\n", std::to_string(files.size()) + " file(s) to add from " + state.CommandFile);
}

} // namespace

int main(int argc, char **argv) {
  if (auto exitCode = answerInformationOptions(argc, argv))
    return *exitCode;

  // Takes the toolkit's own options out of argv.
  platform::Application application(argc, argv);
  platform::SingleInstance instance(app::SingleInstanceName());
  std::unique_ptr<ddui::TDDUIForm> frame;
  if (instance.activateRunningInstance([&frame] {
        say("tarvo: another start handed over; bringing the window forward\n");
        if (frame)
          app::BringForward(*frame);
      }))
    return 0;
  app::InstanceMarker marker(app::RuntimeDir());
  platform::QuitOnTerminationSignals();
  platform::attachEngineQueue();

  app::AppState state;
  if (app::PrepareApplication(state, app::ExePath(), app::ExeDir(), {}) ==
      app::StartResult::LanguageMissing) {
    std::fprintf(stderr, "%s\n", i18n::kLanguageMissingMessage);
    return 0;
  }
  std::string error;
  frame = app::MakeMainFrame(state.ResourceDir + "skins", error);
  if (!frame) {
    std::fprintf(stderr, "tarvo: %s\n", error.c_str());
    return 1;
  }
  frame->OnClose = [](ddui::TDDUIForm *) { platform::Application::quit(0); };
  frame->Show();
  say("tarvo: running, version %s\n", state.VersionText);
  platform::Timer commandFileTimer([&state] { addCommandFiles(state); });
  scheduleCommandFile(commandFileTimer, state, argc, argv);
  application.exec();
  frame.reset();
  app::FinishApplication(state);
  return 0;
}
