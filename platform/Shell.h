#pragma once

#include <optional>
#include <string>

namespace tarvo::platform {

// Opens a link, a mail address or a file with the desktop's default handler. A blank target does
// nothing. Never runs a shell. False when no handler took it.
bool ShellOpen(const std::string &target);

// Shows the file's folder in the file manager with the file selected; where no file manager
// answers that request, opens the folder. False when neither was possible.
bool ShowInFolder(const std::string &file);

// The folder picker, started in the folder the root names ("desktop", or a folder path; else the
// home folder). The chosen folder, or nothing when the user cancels.
std::optional<std::string> BrowseForFolder(const std::string &title, const std::string &root);

// After this, SIGTERM, SIGINT and SIGHUP end the application's event loop normally, so that the
// closing work (settings, converted-file list) still runs. Needs the Application to exist.
void QuitOnTerminationSignals();

} // namespace tarvo::platform
