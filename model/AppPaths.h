#pragma once

#include <string>

namespace tarvo::app {

// The running executable's file, and its folder ending in "/".
std::string ExePath();
std::string ExeDir();

// The folder of Languages/, sizeconfig.txt and the skins, ending in "/": the application folder
// when they lie in it (the relocatable application folder, portable use); else the installed data
// folder found from the executable's folder (bin/ -> share/tarvo/), so that an installed tree
// works under any prefix. The application folder when neither holds Languages/.
std::string ResourceDir(const std::string &exeDir);

// The application folder when a config.ini lies in it (portable use); else the folder
// "Tarvo Video Converter" in the user's configuration folder, created when missing. When that
// folder cannot be created or written, the application folder.
std::string ResolveDataFolder(const std::string &exeDir);

// The config.ini of a data folder; an existing file whose name differs only in case is used.
std::string ConfigFilePath(const std::string &dataDir);

// The user's runtime folder ($XDG_RUNTIME_DIR, else a private folder below /tmp), ending in "/".
std::string RuntimeDir();

} // namespace tarvo::app
