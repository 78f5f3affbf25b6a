/*
 * Sends a Notify call to the freedesktop notification service on the session bus, with its
 * arguments in the order the service's method takes them.
 */
#include "platform/DesktopNotification.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

namespace tarvo::platform {
namespace {

// -1 lets the notification server choose how long the message stays.
constexpr int kServerDecidesTimeout = -1;

} // namespace

bool showDesktopNotification(const DesktopNotification &notification) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected())
    return false;
  QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.Notifications",
                                                     "/org/freedesktop/Notifications",
                                                     "org.freedesktop.Notifications", "Notify");
  QVariantMap hints;
  if (!notification.DesktopEntry.empty())
    hints.insert("desktop-entry", QString::fromStdString(notification.DesktopEntry));
  // The 0 after the app name asks for a new notification rather than replacing one, and the empty
  // list adds no action buttons.
  call << QString::fromStdString(notification.AppName) << quint32(0)
       << QString::fromStdString(notification.IconName)
       << QString::fromStdString(notification.Summary) << QString::fromStdString(notification.Body)
       << QStringList() << hints << qint32(kServerDecidesTimeout);
  // The answer (the notification's number) is not needed; the window never waits for the bus.
  call.setAutoStartService(true);
  // send only queues the call; true means it was queued, not that a notification appeared.
  return bus.send(call);
}

} // namespace tarvo::platform
