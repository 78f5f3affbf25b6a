#include "SyntheticInput.h"
#include "InputMap.h"
#include "QtConvert.h"
#include "Window.h"

#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWheelEvent>
#include <QWidget>

namespace tarvo::platform {

namespace {

QWidget *widgetOf(Window &w) {
  return static_cast<QWidget *>(w.nativeWidget());
}

void sendMouse(Window &window, QEvent::Type type, Point p, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
  QWidget *w = widgetOf(window);
  const QPointF local(p.x, p.y);
  QMouseEvent event(type, local, w->mapToGlobal(local), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &event);
}

} // namespace

void sendMouseMove(Window &window, Point p, unsigned buttons) {
  sendMouse(window, QEvent::MouseMove, p, Qt::NoButton, toQtButtons(buttons));
}

void sendMousePress(Window &window, Point p, MouseButton button) {
  sendMouse(window, QEvent::MouseButtonPress, p, toQtButton(button), toQtButton(button));
}

void sendMouseRelease(Window &window, Point p, MouseButton button) {
  sendMouse(window, QEvent::MouseButtonRelease, p, toQtButton(button), Qt::NoButton);
}

void sendDoubleClick(Window &window, Point p, MouseButton button) {
  sendMouse(window, QEvent::MouseButtonDblClick, p, toQtButton(button), toQtButton(button));
}

void sendMouseLeave(Window &window) {
  QEvent event(QEvent::Leave);
  QApplication::sendEvent(widgetOf(window), &event);
}

void sendWheel(Window &window, Point p, int delta) {
  QWidget *w = widgetOf(window);
  const QPointF local(p.x, p.y);
  QWheelEvent event(local, w->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(w, &event);
}

DropEffect sendDrop(Window &window, const std::vector<std::string> &files, Point p) {
  QMimeData mime;
  QList<QUrl> urls;
  for (const std::string &f : files)
    urls.push_back(QUrl::fromLocalFile(toQString(f)));
  mime.setUrls(urls);
  // As from the desktop: the drag enters and moves before it drops.
  QDragEnterEvent enter(QPoint(p.x, p.y), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton,
                        Qt::NoModifier);
  QApplication::sendEvent(widgetOf(window), &enter);
  QDragMoveEvent move(QPoint(p.x, p.y), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton,
                      Qt::NoModifier);
  QApplication::sendEvent(widgetOf(window), &move);
  QDropEvent event(QPointF(p.x, p.y), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(widgetOf(window), &event);
  return event.isAccepted() ? toEffect(event.dropAction()) : DropEffect::None;
}

void sendKey(Window &window, int key, unsigned modifiers, const std::string &text) {
  const Qt::KeyboardModifiers mods = toQtModifiers(modifiers);
  QKeyEvent press(QEvent::KeyPress, toQtKey(key), mods, toQString(text));
  QApplication::sendEvent(widgetOf(window), &press);
  QKeyEvent release(QEvent::KeyRelease, toQtKey(key), mods, toQString(text));
  QApplication::sendEvent(widgetOf(window), &release);
}

} // namespace tarvo::platform
