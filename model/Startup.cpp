/*
 * Runs the start and end steps of the application that need no window, keeping their results in
 * AppState. PrepareApplication sets the version and folders and finds the languages before it
 * reads the configuration, so first-run detection can look in the resource folder. It loads the
 * language before reading the converted-file list. FinishApplication stores that list and the
 * configuration. The file also reads the command-line list file and names the single-instance
 * channel.
 */
#include "model/Startup.h"

#include <cstdlib>

#include "core/IniFile.h"
#include "core/SystemHelpers.h"
#include "core/TextFile.h"
#include "i18n/Language.h"
#include "i18n/LocaleId.h"
#include "model/AppPaths.h"

namespace tarvo::app {
namespace {

// WAYLAND_DISPLAY comes first; an unset or empty variable falls through, and "nodisplay" is used
// when neither has a value.
std::string displayName() {
  for (const char *variable : {"WAYLAND_DISPLAY", "DISPLAY"})
    if (const char *value = std::getenv(variable); value && *value)
      return value;
  return "nodisplay";
}

// Makes the display name one plain part of the channel name; for example ":0" gives "_0".
std::string safeForFileName(std::string text) {
  for (char &c : text)
    if (c == '/' || c == ':' || c == ' ')
      c = '_';
  return text;
}

void chooseFirstRunLanguage(AppState &state, const LanguageChooser &chooseLanguage) {
  // An empty result means no language file matched; a user without a language id passes "".
  const std::string detected =
      i18n::DetectLanguage(state.ResourceDir, state.Languages, i18n::UserLanguageId().value_or(""));
  if (!detected.empty()) {
    state.Config.Lang = detected;
    return;
  }
  // Without any language file there is nothing to choose: the start ends with the fixed message.
  if (chooseLanguage && !state.Languages.empty())
    if (std::string chosen = chooseLanguage(state); !chosen.empty())
      state.Config.Lang = chosen;
}

} // namespace

StartResult PrepareApplication(AppState &state, const std::string &executable,
                               const std::string &exeDir, const LanguageChooser &chooseLanguage) {
  state.Outputs = OutputList();
  state.Version = GetFileVersion(executable);
  state.VersionText = VersionText(state.Version);
  state.Build = state.Version.build;
  state.ExeDir = exeDir;
  state.ResourceDir = ResourceDir(exeDir);
  state.DataDir = ResolveDataFolder(exeDir);
  state.ConfigFile = ConfigFilePath(state.DataDir);
  state.Languages = i18n::FindLanguages(state.ResourceDir);
  state.Config = ReadConfig(state.ConfigFile);
  if (IsFirstRun(state.ConfigFile))
    chooseFirstRunLanguage(state, chooseLanguage);
  // Only Missing stops the start, before the converted-file list is read; any other result goes on
  // with Lang as it is.
  if (i18n::LoadLanguage(state.ResourceDir, state.Config.Lang, state.Config.Lang) ==
      i18n::LoadResult::Missing)
    return StartResult::LanguageMissing;
  const std::string outputFile = OutputListFile(state.DataDir);
  // A missing list file leaves the empty OutputList assigned at the top.
  if (FileExistsEx(outputFile))
    state.Outputs.load(outputFile);
  state.FirstShow = true;
  state.Exiting = false;
  return StartResult::Ready;
}

void FinishApplication(AppState &state) {
  state.Outputs.pruneAndStore(OutputListFile(state.DataDir));
  WriteConfig(state.ConfigFile, state.Config);
}

std::vector<std::string> ReadCommandFile(const std::string &path) {
  std::vector<std::string> files;
  if (path.empty() || !FileExistsEx(path))
    return files;
  for (const std::string &line : readTextLines(path))
    if (!trim(line).empty())
      files.push_back(line);
  return files;
}

std::string SingleInstanceName() {
  // The display part gives the same user separate channels on separate displays.
  return RuntimeDir() + "tarvo-" + kInstanceGuid + "-" + safeForFileName(displayName());
}

} // namespace tarvo::app
