#pragma once

#include <filesystem>
#include <string>

namespace tarvo::test {

// A fresh folder below the system temporary folder, removed with everything in it on destruction.
class TempDir {
public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir &) = delete;
  TempDir &operator=(const TempDir &) = delete;

  const std::filesystem::path &path() const { return path_; }
  // Path of an entry inside the folder, as a UTF-8 string.
  std::string file(const std::string &name) const;
  // Writes bytes to an entry inside the folder and returns its path.
  std::string write(const std::string &name, const std::string &bytes) const;

private:
  std::filesystem::path path_;
};

std::string readFile(const std::string &path);

} // namespace tarvo::test
