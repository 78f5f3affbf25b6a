#pragma once

#include <memory>
#include <string>
#include <vector>

namespace tarvo::platform {

// While one lives, links, mail addresses and files handed to the desktop are recorded instead of
// opened, as fully encoded URLs ("https://...", "mailto:...", "file:///..."): tests see what
// would open.
class LinkRecorder {
public:
  LinkRecorder();
  ~LinkRecorder();
  LinkRecorder(const LinkRecorder &) = delete;
  LinkRecorder &operator=(const LinkRecorder &) = delete;

  std::vector<std::string> Opened() const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

} // namespace tarvo::platform
