#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarvo::platform {

// The process's session with the desktop: the GUI application object and its event loop.
class DesktopSession {
public:
  DesktopSession(int &argc, char **argv);
  ~DesktopSession();
  DesktopSession(const DesktopSession &) = delete;
  DesktopSession &operator=(const DesktopSession &) = delete;

  // The command-line arguments left after the toolkit took its own, without the program name.
  std::vector<std::string> arguments() const;
  // SIGTERM, SIGINT and SIGHUP end the event loop normally, so that closing work still runs.
  void quitOnTerminationSignals();
  // Runs the function once on the main thread after the delay.
  void runLater(int milliseconds, std::function<void()> function);
  int exec();
  void quit();

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Opens a link, a mail address or a file with the desktop's default handler. A blank target does
// nothing. Never runs a shell. False when no handler took it.
bool ShellOpen(const std::string &target);

// The folder picker, started in the folder the root names ("desktop", or a folder path; else the
// home folder). The chosen folder, or nothing when the user cancels.
std::optional<std::string> BrowseForFolder(const std::string &title, const std::string &root);

} // namespace tarvo::platform
