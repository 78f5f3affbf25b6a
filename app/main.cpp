// The tarvo executable: information options, then the start-up of the application.
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "app/AppMessageBox.h"
#include "app/FrmLang.h"
#include "app/FrmMain.h"
#include "app/HandOver.h"
#include "app/MainFrame.h"
#include "app/StartArguments.h"
#include "app/TaskRestore.h"
#include "app/WindowServices.h"
#include "core/InstanceMarker.h"
#include "core/SystemHelpers.h"
#include "i18n/Language.h"
#include "model/AppPaths.h"
#include "model/Startup.h"
#include "platform/Application.h"
#include "platform/EngineQueue.h"
#include "platform/Shell.h"
#include "platform/SingleInstance.h"

namespace {

using namespace tarvo;

// The format takes at most one %s. Flushing makes each line appear at once even when stdout is a
// pipe.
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
  // The scan stops at --add, so a file named --help after --add is not taken as an option.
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

// What a later start gives the running instance: the --add files, or the entries of its list file.
std::vector<std::string> handedOverFiles(const app::TStartArguments &arguments, int toolkitArgc,
                                         char **argv) {
  // With --add, or with no argument left after the toolkit's own options, the parsed files are
  // handed over. Otherwise argv[1] is a list file, and it and its entries are made absolute. From
  // /videos, list.txt with a line a.mp4 gives /videos/a.mp4.
  if (arguments.Add || toolkitArgc < 2)
    return arguments.Files;
  const std::string folder = app::CurrentFolder();
  std::vector<std::string> files = app::ReadCommandFile(app::AbsolutePath(argv[1], folder));
  for (std::string &file : files)
    file = app::AbsolutePath(file, folder);
  return files;
}

} // namespace

int main(int argc, char **argv) {
  app::KeepOneHeap();
  if (auto exitCode = answerInformationOptions(argc, argv))
    return *exitCode;

  const app::TStartArguments arguments = app::ParseStartArguments(argc, argv, app::CurrentFolder());
  // Takes the toolkit's own options out of the arguments before --add.
  int toolkitArgc = arguments.ToolkitArgc;
  // The toolkit may remove its own options, changing toolkitArgc, which is why it is read again
  // afterwards.
  platform::Application application(toolkitArgc, argv);
  platform::SingleInstance instance(app::SingleInstanceName());
  std::unique_ptr<app::TFrmMain> window;
  std::unique_ptr<app::THandedOverFiles> handedOver;
  // Files handed over while a dialog before the window runs wait for the window.
  std::vector<std::string> filesBeforeWindow = arguments.Files;
  // True when another instance took the files; this start then ends. In the running instance, the
  // callback queues handed-over files until handedOver exists, and adds them directly after that.
  if (instance.activateRunningInstance(
          handedOverFiles(arguments, toolkitArgc, argv), [&](std::vector<std::string> files) {
            say("tarvo: another start handed over; bringing the window forward\n");
            if (!handedOver) {
              filesBeforeWindow.insert(filesBeforeWindow.end(), files.begin(), files.end());
              return;
            }
            app::BringForward(window->Form());
            handedOver->Add(files);
          }))
    return 0;
  // Made only after the single-instance check, so only the running instance has the marker.
  app::InstanceMarker marker(app::RuntimeDir());
  platform::QuitOnTerminationSignals();
  platform::attachEngineQueue();

  app::AppState state;
  const auto chooseLanguage = [](const app::AppState &s) {
    return app::TFrmLang(s.ResourceDir + "skins", s.ResourceDir).ShowModal();
  };
  if (app::PrepareApplication(state, app::ExePath(), app::ExeDir(), chooseLanguage) ==
      app::StartResult::LanguageMissing) {
    app::ShowLanguageMissing(state.ResourceDir + "skins");
    return 0;
  }
  window = std::make_unique<app::TFrmMain>(state, state.ResourceDir + "skins");
  // A window that could not be made ends the program with exit code 1.
  if (!window->Made()) {
    std::fprintf(stderr, "tarvo: %s\n", window->Error().c_str());
    return 1;
  }
  window->Form().OnClose = [](ddui::TDDUIForm *) { platform::Application::quit(0); };
  auto services =
      std::make_unique<app::TWindowServices>(*window, state, state.ResourceDir + "skins");
  window->Show();
  services->FirstShow();
  say("tarvo: running, version %s\n", state.VersionText);
  // From here on, hand-overs go straight to the window instead of filesBeforeWindow.
  handedOver = std::make_unique<app::THandedOverFiles>(*window);
  // The restored tasks come first; files named at this start are added after them.
  platform::postCall([&] {
    app::RestoreWaitingTasks(*window);
    if (!arguments.Add && toolkitArgc >= 2)
      window->ScheduleCommandFile(argv[1]);
    handedOver->Add(filesBeforeWindow);
  });
  application.exec();
  // A check still waiting on the network is dropped here.
  services.reset();
  handedOver.reset();
  window.reset();
  app::FinishApplication(state);
  return 0;
}
