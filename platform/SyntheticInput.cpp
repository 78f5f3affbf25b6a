/*
 * Builds Qt mouse, wheel, key, focus, input-method and drag events for a Window's native widget
 * and delivers them with QApplication::sendEvent. Delivery is synchronous, so the widget's
 * handlers have run by the time each function returns. Drags share a process-wide set of the
 * widgets they are inside. That set lets sendDragMove and sendDrop send a drag-enter only on first
 * contact, and lets sendDragLeave or sendDrop end that contact. Drop answers are read back from
 * the event after it has been delivered.
 */
#include "SyntheticInput.h"
#include "InputMap.h"
#include "QtConvert.h"
#include "UriList.h"
#include "Window.h"

#include <QApplication>
#include <QDropEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWheelEvent>
#include <QWidget>

#include <memory>
#include <set>

namespace tarvo::platform {

namespace {

QWidget *widgetOf(Window &w) {
  // This relies on Window::nativeWidget returning the QWidget that the window is.
  return static_cast<QWidget *>(w.nativeWidget());
}

void sendMouse(Window &window, QEvent::Type type, Point p, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
  QWidget *w = widgetOf(window);
  const QPointF local(p.x, p.y);
  // The global position is mapped from the widget, so handlers that read globalPosition, such as a
  // window following the pointer, see the same point.
  QMouseEvent event(type, local, w->mapToGlobal(local), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &event);
}

Qt::DropActions toActions(unsigned effects) {
  Qt::DropActions actions;
  for (const DropEffect e : {DropEffect::Copy, DropEffect::Move, DropEffect::Link})
    if (effects & unsigned(e))
      actions |= toAction(e);
  return actions;
}

DropEffect answerOf(const QDropEvent &e) {
  // A refused event reports None, whatever drop action the handler set on it.
  return e.isAccepted() ? toEffect(e.dropAction()) : DropEffect::None;
}

// Windows a synthetic drag is inside: entered, and not yet left or dropped on.
std::set<const QWidget *> &dragsInside() {
  // Entries are removed only by sendDragLeave and sendDrop.
  static std::set<const QWidget *> inside;
  return inside;
}

// The desktop's order: the drag enters the window once, then moves.
DropEffect enterAndMove(QWidget *w, const QMimeData &mime, const SyntheticDrag &drag, Point p) {
  const Qt::DropActions actions = toActions(drag.allowed);
  const Qt::KeyboardModifiers keys = toQtModifiers(drag.modifiers);
  // insert(...).second is true only when w was not inside yet, so repeated moves send a single
  // enter. The move is sent every time, because its answer is the one returned.
  if (dragsInside().insert(w).second) {
    QDragEnterEvent enter(QPoint(p.x, p.y), actions, &mime, Qt::LeftButton, keys);
    QApplication::sendEvent(w, &enter);
  }
  QDragMoveEvent move(QPoint(p.x, p.y), actions, &mime, Qt::LeftButton, keys);
  QApplication::sendEvent(w, &move);
  return answerOf(move);
}

std::unique_ptr<QMimeData> mimeOf(const SyntheticDrag &drag) {
  auto mime = std::make_unique<QMimeData>();
  // The list's bytes go in as they stand, so path bytes that are not UTF-8 reach the receiver
  // unchanged.
  mime->setData(QStringLiteral("text/uri-list"), QByteArray::fromStdString(drag.uriList));
  return mime;
}

} // namespace

void sendMouseMove(Window &window, Point p, unsigned buttons) {
  sendMouse(window, QEvent::MouseMove, p, Qt::NoButton, toQtButtons(buttons));
}

void sendMousePress(Window &window, Point p, MouseButton button) {
  // The pressed button also counts as held, as on a real press.
  sendMouse(window, QEvent::MouseButtonPress, p, toQtButton(button), toQtButton(button));
}

void sendMouseRelease(Window &window, Point p, MouseButton button) {
  // A release reports no buttons held afterwards.
  sendMouse(window, QEvent::MouseButtonRelease, p, toQtButton(button), Qt::NoButton);
}

void sendDoubleClick(Window &window, Point p, MouseButton button) {
  sendMouse(window, QEvent::MouseButtonDblClick, p, toQtButton(button), toQtButton(button));
}

void sendMouseLeave(Window &window) {
  QEvent event(QEvent::Leave);
  QApplication::sendEvent(widgetOf(window), &event);
}

void sendFocusOut(Window &window) {
  QFocusEvent event(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  QApplication::sendEvent(widgetOf(window), &event);
}

void sendWheel(Window &window, Point p, int delta) {
  QWidget *w = widgetOf(window);
  const QPointF local(p.x, p.y);
  // Only the vertical angle delta is set; the pixel delta is empty and no buttons or modifiers are
  // held. One mouse-wheel notch is conventionally 120.
  QWheelEvent event(local, w->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(w, &event);
}

void sendKey(Window &window, int key, unsigned modifiers, const std::string &text) {
  const Qt::KeyboardModifiers mods = toQtModifiers(modifiers);
  // The press and the release carry the same text. A handler that does not take the press leaves
  // it to Qt's default handling.
  QKeyEvent press(QEvent::KeyPress, toQtKey(key), mods, toQString(text));
  QApplication::sendEvent(widgetOf(window), &press);
  QKeyEvent release(QEvent::KeyRelease, toQtKey(key), mods, toQString(text));
  QApplication::sendEvent(widgetOf(window), &release);
}

void sendInputMethod(Window &window, const std::string &preedit, const std::string &commit) {
  QInputMethodEvent event(toQString(preedit), {});
  event.setCommitString(toQString(commit));
  QApplication::sendEvent(widgetOf(window), &event);
}

SyntheticDrag fileDrag(const std::vector<std::string> &paths, unsigned modifiers) {
  SyntheticDrag drag;
  drag.uriList = uriListFromPaths(paths);
  drag.modifiers = modifiers;
  return drag;
}

DropEffect sendDragMove(Window &window, const SyntheticDrag &drag, Point p) {
  // The events keep a pointer to this mime data, so it has to live until the sendEvent calls below
  // have returned.
  const std::unique_ptr<QMimeData> mime = mimeOf(drag);
  return enterAndMove(widgetOf(window), *mime, drag, p);
}

void sendDragLeave(Window &window) {
  dragsInside().erase(widgetOf(window));
  QDragLeaveEvent leave;
  QApplication::sendEvent(widgetOf(window), &leave);
}

DropEffect sendDrop(Window &window, const SyntheticDrag &drag, Point p) {
  const std::unique_ptr<QMimeData> mime = mimeOf(drag);
  // The drop is preceded by an enter and a move, as on the desktop, so a window that only accepts
  // drags in dragEnterEvent still receives it.
  enterAndMove(widgetOf(window), *mime, drag, p);
  QDropEvent drop(QPointF(p.x, p.y), toActions(drag.allowed), mime.get(), Qt::LeftButton,
                  toQtModifiers(drag.modifiers));
  // The window counts as left before the drop arrives, so a later drag enters it afresh.
  dragsInside().erase(widgetOf(window));
  QApplication::sendEvent(widgetOf(window), &drop);
  return answerOf(drop);
}

} // namespace tarvo::platform
