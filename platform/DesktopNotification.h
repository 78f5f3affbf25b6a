#pragma once
// A message in the desktop's notification area, through the freedesktop notification service on
// the session bus.

#include <string>

namespace tarvo::platform {

struct DesktopNotification {
  std::string AppName;
  std::string Summary;
  std::string Body;
  std::string IconName;     // an icon theme name, or ""
  std::string DesktopEntry; // the desktop entry's name without ".desktop", or ""
};

// Sends the request without waiting for the service; false when there is no session bus.
bool showDesktopNotification(const DesktopNotification &notification);

} // namespace tarvo::platform
