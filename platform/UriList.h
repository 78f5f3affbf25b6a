#pragma once

// The list of dragged files as file managers send it: "text/uri-list", one URI per line.

#include <string>
#include <string_view>
#include <vector>

namespace tarvo::platform {

// The local paths of the file: URIs in the list, in order. Percent escapes are decoded to bytes,
// so a name that is not UTF-8 keeps its exact spelling. Comments, other schemes, other hosts,
// relative paths and names holding a NUL byte are skipped.
std::vector<std::string> localPathsFromUriList(std::string_view uriList);

// The list a drag source would offer for these absolute paths (CRLF line ends).
std::string uriListFromPaths(const std::vector<std::string> &paths);

} // namespace tarvo::platform
