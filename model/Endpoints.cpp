/*
 * Resolves the program's web and mail addresses: an override from the machine-wide endpoints.ini,
 * else a built-in table; a few addresses are built in only.
 */
#include "model/Endpoints.h"

#include <cstdlib>
#include <map>

#include "core/SystemHelpers.h"

namespace tarvo::app {
namespace {

constexpr const char *kSite = "https://www.brennix.example/tarvo/";

const std::map<std::string, std::string> &builtIn() {
  static const std::map<std::string, std::string> addresses = {
      {"helpurl", std::string(kSite) + "help/"},
      {"homepage", std::string(kSite)},
      {"contacturl", "mailto:support@brennix.example"},
      {"supporturl", "support@brennix.example"},
      {"website", "www.brennix.example"},
      {"download", std::string(kSite) + "download/"},
      {"verinfo", std::string(kSite) + "update/verinfo.ini"},
      {"newsinfo", std::string(kSite) + "news/news.ini"}};
  return addresses;
}

} // namespace

std::string EndpointsFile() {
  std::string first = "/etc/xdg";
  if (const char *dirs = std::getenv("XDG_CONFIG_DIRS"); dirs && dirs[0] == '/') {
    first = dirs;
    // Only the first entry of the colon-separated list counts: "/opt/xdg:/etc/xdg" gives
    // "/opt/xdg". A variable not starting with "/" is ignored and /etc/xdg kept.
    first = first.substr(0, first.find(':'));
  }
  return AddBackslash(first) + "Tarvo Video Converter/endpoints.ini";
}

std::string Endpoint(const std::string &name) {
  // The file is read on every call, so an edit takes effect without a restart; an unknown name
  // with no override gives "".
  const std::string value = ReadRegString(EndpointsFile(), "QVX", name).text;
  if (!value.empty())
    return value;
  const auto it = builtIn().find(name);
  return it == builtIn().end() ? std::string() : it->second;
}

std::string ForumEndpoint() {
  return std::string(kSite) + "forum/";
}
std::string NewsEndpoint() {
  return Endpoint("newsinfo");
}
std::string NewsPageEndpoint() {
  return std::string(kSite) + "news/";
}
std::string TranslationEndpoint() {
  return std::string(kSite) + "translate/";
}

} // namespace tarvo::app
