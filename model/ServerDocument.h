#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/IniFile.h"

namespace tarvo::app {

// A fetched INI document as text: a byte-order mark selects UTF-16 or UTF-8, else the bytes are
// UTF-8 (or, when they are not, an old 8-bit page); the text ends at its first zero character.
IniFile ParseServerDocument(std::string_view bytes);

// What the update document says; missing values are the caller's own.
struct UpdateInfo {
  int Build = 0;
  std::string NewGetUrl;
  std::vector<std::string> NewInfo; // key names of "NewInfo"; nothing uses them
};
UpdateInfo ParseUpdateDocument(std::string_view bytes, int ownBuild,
                               const std::string &downloadPage);

// What the news document says.
struct NewsInfo {
  int MsgID = 0; // 0 or less: no message
  bool ShowAll = true;
  std::string Url;
  int FormWidth = 0, FormHeight = 0; // the page area; 0 keeps the window's design size
  std::string LangCode;
};
NewsInfo ParseNewsDocument(std::string_view bytes, const std::string &messagePage);

} // namespace tarvo::app
