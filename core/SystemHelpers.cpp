/*
 * Gives file, environment and folder helpers built on POSIX calls. Existence is tested through
 * stat and deletion goes through lstat and unlink. $NAME, ${NAME} and %NAME% references are
 * expanded from the environment, and home and configuration folders are returned ending in '/'.
 * Stored settings are read through IniFile.
 */
#include "core/SystemHelpers.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <malloc.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/IniFile.h"

namespace fs = std::filesystem;

namespace tarvo::app {
namespace {

bool exists(const std::string &path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

bool hasExtension(const std::string &path) {
  const auto slash = path.find_last_of('/');
  const auto dot = path.find_last_of('.');
  // The dot must follow the last slash with at least one character before it: "a/b.c" has an
  // extension, while ".bashrc" and "dir.d/file" do not.
  return dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
}

bool isNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// A reference whose name runs from nameStart to the closing character: its length from pos, or
// 0 when it is never closed or the name is empty.
std::size_t enclosedReference(const std::string &text, std::size_t pos, std::size_t nameStart,
                              char close, std::string &name) {
  const auto end = text.find(close, nameStart);
  if (end == std::string::npos || end == nameStart)
    return 0;
  name = text.substr(nameStart, end - nameStart);
  // The length counts from pos through the closing character: "${AB}" gives 5 and the name "AB".
  return end - pos + 1;
}

// Length of the reference at text[pos] ($NAME, ${NAME} or %NAME%) and its name; 0 when none.
std::size_t referenceAt(const std::string &text, std::size_t pos, std::string &name) {
  if (text[pos] == '%')
    return enclosedReference(text, pos, pos + 1, '%', name);
  if (text[pos] != '$' || pos + 1 >= text.size())
    return 0;
  if (text[pos + 1] == '{')
    return enclosedReference(text, pos, pos + 2, '}', name);
  std::size_t end = pos + 1;
  while (end < text.size() && isNameChar(text[end]))
    ++end;
  name = text.substr(pos + 1, end - pos - 1);
  return name.empty() ? 0 : end - pos;
}

} // namespace

bool FileExistsEx(const std::string &path) {
  if (exists(path))
    return true;
  // A path that already has an extension is not retried with the suffixes below.
  if (path.empty() || hasExtension(path))
    return false;
  static constexpr std::array<const char *, 5> kExtensions = {".exe", ".com", ".bat", ".cmd",
                                                              ".dll"};
  for (const char *ext : kExtensions)
    if (exists(path + ext))
      return true;
  return false;
}

bool ForceDeleteFile(const std::string &path) {
  struct stat st {};
  if (path.empty() || ::lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
    return false;
  // chmod would follow a link and change its target, so only non-link entries get the owner write
  // bit before unlink.
  if (!S_ISLNK(st.st_mode))
    ::chmod(path.c_str(), st.st_mode | S_IWUSR);
  return ::unlink(path.c_str()) == 0;
}

RegString ReadRegString(const std::string &storeFile, const std::string &section,
                        const std::string &valueName) {
  if (!exists(storeFile))
    return {};
  const IniFile ini = IniFile::load(storeFile);
  if (!ini.hasSection(section))
    return {};
  // Once the section exists the result is marked found, even when the key is missing and the value
  // is empty.
  return {ini.readString(section, valueName, ""), true};
}

std::string ExpandEnv(const std::string &text) {
  std::string out;
  for (std::size_t pos = 0; pos < text.size();) {
    std::string name;
    const std::size_t length = referenceAt(text, pos, name);
    // Unset variables, empty names and unclosed references are copied as text one character at a
    // time, so scanning resumes just after their first character.
    const char *value = length ? std::getenv(name.c_str()) : nullptr;
    if (value) {
      out += value;
      pos += length;
    } else {
      out += text[pos++];
    }
  }
  return out;
}

std::string AddBackslash(const std::string &path) {
  if (path.empty() || path.back() == '/')
    return path;
  return path + "/";
}

std::string HomeDir() {
  if (const char *home = std::getenv("HOME"); home && *home)
    return AddBackslash(home);
  if (const passwd *pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
    return AddBackslash(pw->pw_dir);
  return "/";
}

std::string AppDataDir() {
  const char *config = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored in favour of ~/.config/.
  if (config && config[0] == '/')
    return AddBackslash(config);
  return HomeDir() + ".config/";
}

std::string findFileNoCase(const std::string &folder, const std::string &name) {
  if (exists(AddBackslash(folder) + name))
    return name;
  std::error_code ec;
  // Errors end the scan quietly. When several case variants exist, the one met first in directory
  // order wins, and the given name is returned when none matches.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string candidate = it->path().filename().string();
    if (equalsNoCase(candidate, name))
      return candidate;
  }
  return name;
}

void KeepOneHeap() {
  // Limits glibc malloc to one arena shared by all threads.
  mallopt(M_ARENA_MAX, 1);
}

} // namespace tarvo::app
