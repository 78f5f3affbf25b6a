/*
 * Converts between "text/uri-list" data and local file paths. localPathsFromUriList splits the
 * list into lines, trims them and skips comments. It hands each remaining line to LocalPath, which
 * accepts only file: URIs on this host and percent-decodes the path to raw bytes. uriListFromPaths
 * goes the other way, escaping every byte outside a small unreserved set.
 */
#include "UriList.h"

#include <unistd.h>

#include <array>
#include <optional>

namespace tarvo::platform {

namespace {

constexpr std::string_view kScheme = "file:";

int HexValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

// A '%' not followed by two hex digits stands for itself, as lenient senders mean it.
std::string PercentDecoded(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Example: "%2F" gives 0x2F, while "%zz", or a '%' with fewer than two characters after it, is
    // copied unchanged.
    const int hi = s[i] == '%' && i + 2 < s.size() ? HexValue(s[i + 1]) : -1;
    const int lo = hi >= 0 ? HexValue(s[i + 2]) : -1;
    if (lo >= 0) {
      // Decoding can yield any byte, including NUL, which LocalPath then rejects.
      out.push_back(char(hi * 16 + lo));
      i += 2;
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

bool IsLocalHost(std::string_view host) {
  if (host.empty() || host == "localhost")
    return true;
  std::array<char, 256> name{};
  // Any other host must equal this machine's name exactly, case included. The last buffer byte
  // stays zero, so the name is terminated even if gethostname truncates it.
  return gethostname(name.data(), name.size() - 1) == 0 && host == name.data();
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size())
    return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if ((s[i] | 0x20) != prefix[i])
      return false;
  return true;
}

// "file:/p", "file:///p" and "file://host/p" name the local path "/p".
std::optional<std::string> LocalPath(std::string_view uri) {
  if (!StartsWithNoCase(uri, kScheme))
    return std::nullopt;
  std::string_view rest = uri.substr(kScheme.size());
  if (rest.starts_with("//")) {
    rest.remove_prefix(2);
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos || !IsLocalHost(rest.substr(0, slash)))
      return std::nullopt;
    // The slash is kept, so the path keeps its leading '/'.
    rest.remove_prefix(slash);
  }
  // A query or fragment is not part of a file name (a literal '#' or '?' arrives escaped).
  rest = rest.substr(0, rest.find_first_of("?#"));
  // A relative path such as "file:p" is refused.
  if (!rest.starts_with('/'))
    return std::nullopt;
  std::string path = PercentDecoded(rest);
  if (path.find('\0') != std::string::npos)
    return std::nullopt;
  return path;
}

std::string_view Trimmed(std::string_view line) {
  // This removes the CR of CRLF line ends and any blanks around the URI.
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
    line.remove_suffix(1);
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
    line.remove_prefix(1);
  return line;
}

bool IsUnreserved(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~' || c == '/';
}

} // namespace

std::vector<std::string> localPathsFromUriList(std::string_view uriList) {
  std::vector<std::string> paths;
  while (!uriList.empty()) {
    const std::size_t end = uriList.find('\n');
    const std::string_view line = Trimmed(uriList.substr(0, end));
    // The last line may have no newline; after it the view is emptied, which ends the loop.
    uriList = end == std::string_view::npos ? std::string_view() : uriList.substr(end + 1);
    if (line.empty() || line.front() == '#')
      continue;
    if (std::optional<std::string> path = LocalPath(line))
      paths.push_back(std::move(*path));
  }
  return paths;
}

std::string uriListFromPaths(const std::vector<std::string> &paths) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const std::string &path : paths) {
    out += "file://";
    for (const char ch : path) {
      const auto c = static_cast<unsigned char>(ch);
      if (IsUnreserved(c)) {
        out.push_back(ch);
      } else {
        out.push_back('%');
        // Example: a space (0x20) becomes "%20", and byte 0xE9 becomes "%E9".
        out.push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 15]);
      }
    }
    // Each path becomes one URI on its own CRLF-ended line.
    out += "\r\n";
  }
  return out;
}

} // namespace tarvo::platform
