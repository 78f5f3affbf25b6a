/*
 * Turns downloaded update and news documents into their fields. ParseServerDocument decodes the
 * bytes and parses them as INI text, and the two readers take their values from the "VerInfo" and
 * "Msg" sections with defaults from the caller or fixed ones.
 */
#include "model/ServerDocument.h"

#include "core/TextFile.h"

namespace tarvo::app {

IniFile ParseServerDocument(std::string_view bytes) {
  std::string text = decodeText(bytes).text;
  // find gives npos when the text has no zero character, so min keeps the whole text; otherwise
  // the text is cut at the first zero.
  text.resize(std::min(text.size(), text.find('\0')));
  return IniFile::parse(text);
}

UpdateInfo ParseUpdateDocument(std::string_view bytes, int ownBuild,
                               const std::string &downloadPage) {
  const IniFile ini = ParseServerDocument(bytes);
  UpdateInfo info;
  info.Build = ini.readInteger("VerInfo", "Build", ownBuild);
  info.NewGetUrl = ini.readString("VerInfo", "NewGetUrl", downloadPage);
  info.NewInfo = ini.keys("NewInfo");
  return info;
}

NewsInfo ParseNewsDocument(std::string_view bytes, const std::string &messagePage) {
  const IniFile ini = ParseServerDocument(bytes);
  NewsInfo info;
  info.MsgID = ini.readInteger("Msg", "MsgID", 0);
  // A missing key reads as 1 (show), and any value other than 1 turns ShowAll off.
  info.ShowAll = ini.readInteger("Msg", "ShowAll", 1) == 1;
  info.Url = ini.readString("Msg", "Url", messagePage);
  info.FormWidth = ini.readInteger("Msg", "FormWidth", 0);
  info.FormHeight = ini.readInteger("Msg", "FormHeight", 0);
  info.LangCode = ini.readString("Msg", "LangCode", "");
  return info;
}

} // namespace tarvo::app
