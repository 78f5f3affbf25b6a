#include "SyntheticInput.h"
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

Qt::MouseButton toQt(MouseButton b) {
  return b == MouseButton::Right    ? Qt::RightButton
         : b == MouseButton::Middle ? Qt::MiddleButton
                                    : Qt::LeftButton;
}

Qt::MouseButtons toQtButtons(unsigned buttons) {
  Qt::MouseButtons out;
  if (buttons & modLeftButton)
    out |= Qt::LeftButton;
  if (buttons & modRightButton)
    out |= Qt::RightButton;
  if (buttons & modMiddleButton)
    out |= Qt::MiddleButton;
  return out;
}

void sendMouse(Window &window, QEvent::Type type, Point p, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
  QWidget *w = widgetOf(window);
  const QPointF local(p.x, p.y);
  QMouseEvent event(type, local, w->mapToGlobal(local), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &event);
}

int qtKey(int key) {
  if (key >= keyA && key < keyA + 26)
    return Qt::Key_A + (key - keyA);
  if (key >= key0 && key < key0 + 10)
    return Qt::Key_0 + (key - key0);
  switch (key) {
  case keyBack:
    return Qt::Key_Backspace;
  case keyTab:
    return Qt::Key_Tab;
  case keyReturn:
    return Qt::Key_Return;
  case keyEscape:
    return Qt::Key_Escape;
  case keySpace:
    return Qt::Key_Space;
  case keyLeft:
    return Qt::Key_Left;
  case keyRight:
    return Qt::Key_Right;
  case keyUp:
    return Qt::Key_Up;
  case keyDown:
    return Qt::Key_Down;
  case keyHome:
    return Qt::Key_Home;
  case keyEnd:
    return Qt::Key_End;
  case keyDelete:
    return Qt::Key_Delete;
  default:
    return Qt::Key_unknown;
  }
}

} // namespace

void sendMouseMove(Window &window, Point p, unsigned buttons) {
  sendMouse(window, QEvent::MouseMove, p, Qt::NoButton, toQtButtons(buttons));
}

void sendMousePress(Window &window, Point p, MouseButton button) {
  sendMouse(window, QEvent::MouseButtonPress, p, toQt(button), toQt(button));
}

void sendMouseRelease(Window &window, Point p, MouseButton button) {
  sendMouse(window, QEvent::MouseButtonRelease, p, toQt(button), Qt::NoButton);
}

void sendDoubleClick(Window &window, Point p, MouseButton button) {
  sendMouse(window, QEvent::MouseButtonDblClick, p, toQt(button), toQt(button));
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
  if (!event.isAccepted())
    return DropEffect::None;
  return event.dropAction() == Qt::MoveAction   ? DropEffect::Move
         : event.dropAction() == Qt::LinkAction ? DropEffect::Link
                                                : DropEffect::Copy;
}

void sendKey(Window &window, int key, unsigned modifiers, const std::string &text) {
  Qt::KeyboardModifiers mods;
  if (modifiers & modShift)
    mods |= Qt::ShiftModifier;
  if (modifiers & modCtrl)
    mods |= Qt::ControlModifier;
  if (modifiers & modAlt)
    mods |= Qt::AltModifier;
  QKeyEvent press(QEvent::KeyPress, qtKey(key), mods, toQString(text));
  QApplication::sendEvent(widgetOf(window), &press);
  QKeyEvent release(QEvent::KeyRelease, qtKey(key), mods, toQString(text));
  QApplication::sendEvent(widgetOf(window), &release);
}

} // namespace tarvo::platform
