/*
 * Loads and saves the settings in config.ini and finds the default output folder. ReadConfig falls
 * back to the Settings defaults key by key; WriteConfig rewrites only the six General keys and
 * replaces the file through writeFileAtomically.
 */
#include "model/Config.h"

#include <filesystem>

#include "core/AtomicFile.h"
#include "core/IniFile.h"
#include "core/SystemHelpers.h"

namespace fs = std::filesystem;

namespace tarvo::app {
namespace {

constexpr const char *kGeneral = "General";

// XDG_VIDEOS_DIR from user-dirs.dirs: "$HOME/Videos" or an absolute path, in double quotes.
std::string configuredVideosFolder() {
  // user-dirs.dirs holds shell-style KEY=value lines without sections, so a section header is put
  // in front to let IniFile parse it.
  const IniFile dirs = IniFile::parse("[dirs]\n" + [] {
    auto text = readTextFile(AppDataDir() + "user-dirs.dirs");
    return text ? text->text : std::string();
  }());
  std::string value = dirs.readString("dirs", "XDG_VIDEOS_DIR", "");
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
    value = value.substr(1, value.size() - 2);
  // Example: "$HOME/Movies" in quotes becomes HomeDir() + "Movies"; a relative or empty value
  // gives HomeDir() + "Videos".
  if (value.rfind("$HOME/", 0) == 0)
    return HomeDir() + value.substr(6);
  if (!value.empty() && value.front() == '/')
    return value;
  return HomeDir() + "Videos";
}

std::string boolText(bool value) {
  return value ? "1" : "0";
}

} // namespace

std::string DefaultOutputFolder() {
  const std::string folder = AddBackslash(configuredVideosFolder());
  std::error_code ec;
  fs::create_directories(folder, ec);
  // When the folder cannot be created, the home folder is used instead.
  return fs::is_directory(folder, ec) ? folder : HomeDir();
}

Settings ReadConfig(const std::string &configFile) {
  const IniFile ini = IniFile::load(configFile);
  Settings s;
  s.Lang = ini.readString(kGeneral, "Lang", s.Lang);
  s.OverWrite = ini.readBool(kGeneral, "OverWrite", s.OverWrite);
  // Computed even when OutPath is set, so the default folder is created on every read.
  const std::string fallbackFolder = DefaultOutputFolder();
  // An empty folder would send output to whatever the current folder happens to be.
  s.OutPath = AddBackslash(ini.readString(kGeneral, "OutPath", fallbackFolder));
  if (s.OutPath.empty())
    s.OutPath = fallbackFolder;
  s.Getnews = ini.readBool(kGeneral, "Getnews", s.Getnews);
  s.Msgid = ini.readInteger(kGeneral, "Msgid", s.Msgid);
  s.CheckNewVersion = ini.readBool(kGeneral, "CheckNewVersion", s.CheckNewVersion);
  return s;
}

bool IsFirstRun(const std::string &configFile) {
  return !IniFile::load(configFile).hasKey(kGeneral, "Lang");
}

bool WriteConfig(const std::string &configFile, const Settings &s) {
  IniFile ini = IniFile::load(configFile);
  const std::pair<const char *, std::string> values[] = {
      {"Lang", s.Lang},
      {"OverWrite", boolText(s.OverWrite)},
      {"OutPath", s.OutPath},
      {"Getnews", boolText(s.Getnews)},
      {"Msgid", std::to_string(s.Msgid)},
      {"CheckNewVersion", boolText(s.CheckNewVersion)}};
  // All six keys are removed before any is written, so writeString never meets one already
  // present.
  for (const auto &[key, value] : values)
    ini.removeKey(kGeneral, key);
  for (const auto &[key, value] : values)
    ini.writeString(kGeneral, key, value);
  return writeFileAtomically(configFile, encodeText(ini.serialize(), ini.encoding()));
}

} // namespace tarvo::app
