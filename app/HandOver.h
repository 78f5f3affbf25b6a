#pragma once
// Videos given on the command line ("tarvo --add") or handed over by a later start: added as a
// drop on the Mobile picture would add them. While the window imports or converts, they wait and
// are added when it is free, instead of being refused like a drop.

#include "platform/Application.h"

#include <string>
#include <vector>

namespace tarvo::app {

class TFrmMain;

class THandedOverFiles {
public:
  explicit THandedOverFiles(TFrmMain &window);
  void Add(const std::vector<std::string> &files);

private:
  bool windowBusy() const;
  void addWaiting();

  TFrmMain &window_;
  std::vector<std::string> waiting_;
  platform::Timer retry_;
};

} // namespace tarvo::app
