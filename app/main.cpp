// The tarvo executable: information options, then the start-up of the application.
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "app/AppMessageBox.h"
#include "app/FrmMain.h"
#include "app/HandOver.h"
#include "app/MainFrame.h"
#include "app/StartArguments.h"
#include "app/TaskRestore.h"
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

void say(const char *format, const std::string &text = {}) {
  std::printf(format, text.c_str());
  std::fflush(stdout);
}

void printUsage() {
  std::printf("Usage: tarvo [LIST_FILE]\n"
              "       tarvo --add FILE...\n"
              "       tarvo --version | --help\n\n"
              "%s: converts video files for mobile phones, tablets and computers.\n\n"
              "  LIST_FILE     a text file of video files, one per line, added at start\n"
              "  --add FILE... add the videos as tasks for a mobile phone; every argument\n"
              "                after --add is a file\n"
              "  --version     print the version and exit\n"
              "  --help        print this help and exit\n\n"
              "A second start while the application runs brings its window forward; with\n"
              "--add it hands its videos to the running application and ends.\n",
              app::kAppTitle);
}

// --version and --help are answered without a display; the exit code when one was given.
std::optional<int> answerInformationOptions(int argc, char **argv) {
  for (int i = 1; i < argc && std::strcmp(argv[i], "--add") != 0; ++i) {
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

} // namespace

int main(int argc, char **argv) {
  if (auto exitCode = answerInformationOptions(argc, argv))
    return *exitCode;

  const app::TStartArguments arguments = app::ParseStartArguments(argc, argv, app::CurrentFolder());
  // Takes the toolkit's own options out of the arguments before --add.
  int toolkitArgc = arguments.ToolkitArgc;
  platform::Application application(toolkitArgc, argv);
  platform::SingleInstance instance(app::SingleInstanceName());
  std::unique_ptr<app::TFrmMain> window;
  std::unique_ptr<app::THandedOverFiles> handedOver;
  if (instance.activateRunningInstance(arguments.Files, [&](std::vector<std::string> files) {
        say("tarvo: another start handed over; bringing the window forward\n");
        if (!window)
          return;
        app::BringForward(window->Form());
        handedOver->Add(files);
      }))
    return 0;
  app::InstanceMarker marker(app::RuntimeDir());
  platform::QuitOnTerminationSignals();
  platform::attachEngineQueue();

  app::AppState state;
  if (app::PrepareApplication(state, app::ExePath(), app::ExeDir(), {}) ==
      app::StartResult::LanguageMissing) {
    app::ShowLanguageMissing(state.ResourceDir + "skins");
    return 0;
  }
  window = std::make_unique<app::TFrmMain>(state, state.ResourceDir + "skins");
  if (!window->Made()) {
    std::fprintf(stderr, "tarvo: %s\n", window->Error().c_str());
    return 1;
  }
  window->Form().OnClose = [](ddui::TDDUIForm *) { platform::Application::quit(0); };
  window->Show();
  say("tarvo: running, version %s\n", state.VersionText);
  handedOver = std::make_unique<app::THandedOverFiles>(*window);
  // The restored tasks come first; files named at this start are added after them.
  platform::postCall([&] {
    app::RestoreWaitingTasks(*window);
    if (!arguments.Add && toolkitArgc >= 2)
      window->ScheduleCommandFile(argv[1]);
    handedOver->Add(arguments.Files);
  });
  application.exec();
  handedOver.reset();
  window.reset();
  app::FinishApplication(state);
  return 0;
}
