#pragma once

#include <cstdint>
#include <string>

namespace tarvo::app {

// The persisted settings, section "General" of config.ini.
struct Settings {
  std::string Lang = "English";
  bool OverWrite = true;
  std::string OutPath;
  bool Getnews = true;
  int32_t Msgid = 0;
  bool CheckNewVersion = true;
};

// The user's videos folder (XDG_VIDEOS_DIR, else ~/Videos), created when missing, ending in "/".
std::string DefaultOutputFolder();

// Reads the settings, with the defaults for every key or file that is missing or unreadable.
// Also creates the default output folder.
Settings ReadConfig(const std::string &configFile);

// True when the file has no key Lang in section "General".
bool IsFirstRun(const std::string &configFile);

// Writes the six keys in their fixed order, keeping the file's other content and its encoding
// (a UTF-16 file stays UTF-16). The file is replaced whole, never left half-written.
bool WriteConfig(const std::string &configFile, const Settings &settings);

} // namespace tarvo::app
