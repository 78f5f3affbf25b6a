#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/FileVersion.h"
#include "model/Config.h"
#include "model/OutputList.h"

namespace tarvo::app {

inline constexpr const char *kAppTitle = "Tarvo Video Converter";
// The name of the single-instance channel is built from this identifier.
inline constexpr const char *kInstanceGuid = "{80168C8D-960F-48E4-87DD-29649D997656}";

// The application state the main window holds and every part reads.
struct AppState {
  std::string ExeDir;
  std::string ResourceDir; // Languages/, sizeconfig.txt and the skins (see AppPaths.h)
  std::string DataDir;
  std::string ConfigFile;
  FileVersion Version;
  std::string VersionText;
  int Build = 0;
  std::vector<std::string> Languages;
  Settings Config; // Lang, OverWrite, OutPath, Getnews, Msgid, CheckNewVersion
  OutputList Outputs;
  std::string CommandFile;
  bool FirstShow = true;
  bool Exiting = false;
};

// Asks the user for a language on a first run without a match; "" keeps Lang.
using LanguageChooser = std::function<std::string(const AppState &)>;

enum class StartResult { Ready, LanguageMissing };

// The window-free steps of the main window's creation, in their order: version, folders,
// languages, configuration, first-run language detection, language, converted-file list.
StartResult PrepareApplication(AppState &state, const std::string &executable,
                               const std::string &exeDir, const LanguageChooser &chooseLanguage);

// The window-free steps of closing: prune and store the converted-file list, write the
// configuration. Errors are swallowed: there is no one left to tell.
void FinishApplication(AppState &state);

// The file names listed in the command-line list file, one per line, blank lines skipped; empty
// when the file does not exist.
std::vector<std::string> ReadCommandFile(const std::string &path);

// The name of the per-user, per-display channel that a second start hands over on.
std::string SingleInstanceName();

} // namespace tarvo::app
