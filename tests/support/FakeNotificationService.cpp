// A stand-in for the desktop's notification service on a session bus of the test's own: it owns
// the service's name and prints one line per Notify call it receives, then answers it.
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <cstdio>

namespace {

class Notifications : public QDBusVirtualObject {
public:
  QString introspect(const QString &) const override { return {}; }

  bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override {
    if (message.member() != "Notify")
      return false;
    const QList<QVariant> args = message.arguments();
    std::printf("Notify signature=%s", qPrintable(message.signature()));
    if (message.signature() == "susssasa{sv}i")
      std::printf(" app=%s icon=%s summary=%s body=%s entry=%s", qPrintable(args[0].toString()),
                  qPrintable(args[2].toString()), qPrintable(args[3].toString()),
                  qPrintable(args[4].toString()),
                  qPrintable(qdbus_cast<QVariantMap>(args[6]).value("desktop-entry").toString()));
    std::printf("\n");
    std::fflush(stdout);
    connection.send(message.createReply(QVariant::fromValue(quint32(++count_))));
    return true;
  }

private:
  quint32 count_ = 0;
};

} // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  QDBusConnection bus = QDBusConnection::sessionBus();
  Notifications service;
  if (!bus.registerVirtualObject("/org/freedesktop/Notifications", &service) ||
      !bus.registerService("org.freedesktop.Notifications")) {
    std::printf("cannot serve: %s\n", qPrintable(bus.lastError().message()));
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  return app.exec();
}
