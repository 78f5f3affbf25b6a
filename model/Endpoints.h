#pragma once

#include <string>

namespace tarvo::app {

// The machine-wide file of endpoint overrides: "Tarvo Video Converter/endpoints.ini" in the first
// folder of $XDG_CONFIG_DIRS (default /etc/xdg), section [QVX].
std::string EndpointsFile();

// The override named (helpurl, homepage, contacturl, supporturl, website, download, verinfo,
// newsinfo) when it is set and not empty, else the built-in address.
std::string Endpoint(const std::string &name);

// Built-in addresses that have no override.
std::string ForumEndpoint();
// The news document: the override newsinfo, else the built-in address.
std::string NewsEndpoint();
// The page a news message shows when its document names none.
std::string NewsPageEndpoint();
std::string TranslationEndpoint();

} // namespace tarvo::app
