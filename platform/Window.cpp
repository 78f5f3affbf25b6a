/*
 * Wraps a frameless QWidget, Window::Impl, that shows a pixel buffer its owner renders and
 * forwards Qt input, focus, drag and window-state events to a WindowEvents sink. Owners push ARGB
 * pixels whole or by dirty rectangle. takePixels copies them premultiplied into face_, and
 * paintEvent copies face_ to the device. scrollRect shifts rows inside face_ in place, and a test
 * can turn on a record of the pushes. Moving the window by its body uses the desktop's system move
 * when one is available; otherwise the window follows the pointer itself. Losing focus to another
 * application calls every live DeactivationWatch.
 */
#include "Window.h"
#include "InputMap.h"
#include "PixelRows.h"
#include "QtConvert.h"
#include "UriList.h"

#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QToolTip>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace tarvo::platform {

namespace {

// Arrow, and any value not listed, falls back to the arrow cursor.
Qt::CursorShape toQtCursor(CursorShape c) {
  switch (c) {
  case CursorShape::SizeHor:
    return Qt::SizeHorCursor;
  case CursorShape::SizeVer:
    return Qt::SizeVerCursor;
  case CursorShape::SizeFDiag:
    return Qt::SizeFDiagCursor;
  case CursorShape::SizeBDiag:
    return Qt::SizeBDiagCursor;
  case CursorShape::SizeAll:
    return Qt::SizeAllCursor;
  case CursorShape::Hand:
    return Qt::PointingHandCursor;
  case CursorShape::IBeam:
    return Qt::IBeamCursor;
  case CursorShape::Wait:
    return Qt::WaitCursor;
  case CursorShape::Arrow:
    break;
  }
  return Qt::ArrowCursor;
}

Point pointOf(const QSinglePointEvent *e) {
  // Positions are truncated toward zero, to whole logical pixels.
  return {int(e->position().x()), int(e->position().y())};
}

unsigned modifiersOf(const QSinglePointEvent *e) {
  return toModifiers(e->modifiers(), e->buttons());
}

// Read from the raw list rather than through QUrl, which would replace bytes that are not UTF-8.
std::vector<std::string> localFiles(const QMimeData *mime) {
  static const QString kUriList = QStringLiteral("text/uri-list");
  if (!mime || !mime->hasFormat(kUriList))
    return {};
  const QByteArray list = mime->data(kUriList);
  return localPathsFromUriList(std::string_view(list.constData(), std::size_t(list.size())));
}

unsigned toEffects(Qt::DropActions actions) {
  unsigned effects = 0;
  for (const Qt::DropAction a : {Qt::CopyAction, Qt::MoveAction, Qt::LinkAction})
    if (actions.testFlag(a))
      effects |= unsigned(toEffect(a));
  return effects;
}

DragData dragDataOf(const QDropEvent *e) {
  const QPoint p = e->position().toPoint();
  return {localFiles(e->mimeData()),
          {p.x(), p.y()},
          toModifiers(e->modifiers(), e->buttons()),
          toEffects(e->possibleActions())};
}

// The live watches; main thread only.
std::vector<DeactivationWatch *> &Watches() {
  // Watches add themselves on construction and leave on destruction, and the vector does not own
  // them.
  static std::vector<DeactivationWatch *> watches;
  return watches;
}

} // namespace

DeactivationWatch::DeactivationWatch(std::function<void()> deactivated)
    : deactivated_(std::move(deactivated)) {
  Watches().push_back(this);
}

DeactivationWatch::~DeactivationWatch() {
  auto &watches = Watches();
  // Erase-remove drops every entry for this watch, so a watch destroyed while
  // applicationDeactivated runs is skipped there.
  watches.erase(std::remove(watches.begin(), watches.end(), this), watches.end());
}

class Window::Impl : public QWidget {
public:
  Impl(WindowEvents &events, WindowKind kind) : events_(events), kind_(kind) {
    // Layered windows get a translucent background, so the alpha of pushed pixels shows through.
    // Plain windows declare that their paint covers every pixel.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    if (kind == WindowKind::Layered) {
      setAttribute(Qt::WA_TranslucentBackground);
      setAttribute(Qt::WA_NoSystemBackground);
    }
    setAttribute(Qt::WA_OpaquePaintEvent, kind == WindowKind::Plain);
    // Mouse tracking delivers moves with no button held, which hover needs.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
  }

  WindowEvents &events_;
  WindowKind kind_;
  QImage face_; // premultiplied, what paintEvent shows
  // Kept only while a test records them: a running program pushes without end.
  std::optional<std::vector<Push>> pushes_;
  CursorShape cursor_ = CursorShape::Arrow;
  std::string hint_;
  // followingPointer_ marks the fallback move, during which the window moves with each mouse move.
  // systemMoving_ marks a move the desktop is carrying out. grabOffset_ is the pointer's position
  // minus the window's at the start of the fallback move.
  bool followingPointer_ = false;
  bool systemMoving_ = false;
  QPoint grabOffset_;
  QPoint lastGlobal_; // of the latest pointer event
  // The scale starts at 0, so the first screen change after the window is made reports a scale.
  double lastScale_ = 0;
  // This is the caret rectangle reported to the input method.
  QRect inputArea_;

  void record(const Push &push) {
    if (pushes_)
      pushes_->push_back(push);
  }

  void takePixels(const std::uint32_t *argb, int width, int height, const QRect &rect,
                  double scale) {
    // The face is reallocated only when the size changes, and its contents are undefined until
    // copied into. pushRect therefore sends a whole push whenever the size differs.
    if (face_.width() != width || face_.height() != height)
      face_ = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    face_.setDevicePixelRatio(scale);
    // Source and face are both addressed from the rectangle's top-left corner. Source rows are
    // width pixels apart; face rows are bytesPerLine/4 pixels apart, which may include padding.
    const std::ptrdiff_t start = std::ptrdiff_t(rect.top()) * width + rect.left();
    auto *face = reinterpret_cast<std::uint32_t *>(face_.bits());
    const int faceStride = int(face_.bytesPerLine() / 4);
    CopyPremultiplied(argb + start, width,
                      face + std::ptrdiff_t(rect.top()) * faceStride + rect.left(), faceStride,
                      rect.width(), rect.height());
  }

  // A device rectangle of the face in window coordinates, rounded outwards.
  QRect logicalRect(const QRect &device) const {
    const double s = face_.devicePixelRatio();
    // Example: at scale 1.5, a device rectangle from x 3 to x 7 gives left floor(3/1.5)=2 and
    // right ceil(8/1.5)=6, so logical pixels 2 to 6 cover every device pixel it touches.
    const int left = int(std::floor(device.left() / s)), top = int(std::floor(device.top() / s));
    const int right = int(std::ceil((device.right() + 1) / s));
    const int bottom = int(std::ceil((device.bottom() + 1) / s));
    return QRect(left, top, right - left, bottom - top);
  }

  // Once the window has lost the focus: another window of this program has it now.
  bool focusWentToOwnWindow() const {
    const QWindow *now = QGuiApplication::focusWindow();
    // A null focus window means the focus has left the program. The window itself does not count
    // as another of the program's windows.
    return now && now != windowHandle();
  }

  // A move the desktop carried out ends without a release reaching us: the next event does.
  void endSystemMove() {
    if (!systemMoving_)
      return;
    // The flag is cleared before the callback, so a callback that starts another move keeps that
    // move's flag.
    systemMoving_ = false;
    events_.systemMoveFinished();
  }

protected:
  // Tab and Backtab belong to the owner's controls, not to Qt's focus chain.
  bool focusNextPrevChild(bool) override { return false; }
  void paintEvent(QPaintEvent *event) override {
    QPainter painter(this);
    // Source mode replaces the device pixels with the face's, alpha included, so the translucent
    // parts of a Layered window do not blend with earlier content.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (face_.isNull()) {
      // Before the first push, the exposed area is cleared to transparent.
      painter.fillRect(event->rect(), Qt::transparent);
      return;
    }
    painter.setClipRect(event->rect());
    painter.drawImage(QPoint(0, 0), face_); // the face's pixel ratio maps it 1:1 to the device
  }
  bool event(QEvent *e) override {
    // The scale is reported only when the screen change actually alters the device pixel ratio.
    if (e->type() == QEvent::ScreenChangeInternal && devicePixelRatioF() != lastScale_) {
      lastScale_ = devicePixelRatioF();
      events_.scaleChanged(lastScale_);
    }
    return QWidget::event(e);
  }
  void mouseMoveEvent(QMouseEvent *e) override {
    // startSystemMove measures its grab offset from lastGlobal_, so this is stored before anything
    // else happens.
    lastGlobal_ = e->globalPosition().toPoint();
    endSystemMove();
    // While the window follows the pointer, moves reposition it and are not passed on to the
    // owner.
    if (followingPointer_) {
      move(e->globalPosition().toPoint() - grabOffset_);
      return;
    }
    events_.mouseMove(pointOf(e), modifiersOf(e));
  }
  void mousePressEvent(QMouseEvent *e) override {
    lastGlobal_ = e->globalPosition().toPoint();
    endSystemMove();
    events_.mousePress(toButton(e->button()), pointOf(e), modifiersOf(e));
  }
  void mouseReleaseEvent(QMouseEvent *e) override {
    // A release ends the fallback move and reports it finished before the release itself is passed
    // on.
    if (followingPointer_) {
      followingPointer_ = false;
      events_.systemMoveFinished();
    }
    events_.mouseRelease(toButton(e->button()), pointOf(e), modifiersOf(e));
  }
  void mouseDoubleClickEvent(QMouseEvent *e) override {
    // A double-click is told apart by modDouble among the modifiers.
    events_.mouseDoubleClick(toButton(e->button()), pointOf(e), modifiersOf(e) | modDouble);
  }
  void wheelEvent(QWheelEvent *e) override {
    events_.mouseWheel(e->angleDelta().y(), pointOf(e), modifiersOf(e));
  }
  void enterEvent(QEnterEvent *) override {
    endSystemMove();
    events_.mouseEnter();
  }
  void leaveEvent(QEvent *) override { events_.mouseLeave(); }
  void keyPressEvent(QKeyEvent *e) override {
    // Held buttons are not reported with keys. A key the owner does not handle goes on to Qt's
    // default handling.
    if (!events_.keyPress(toKey(e->key()), toModifiers(e->modifiers(), {}), fromQString(e->text())))
      QWidget::keyPressEvent(e);
  }
  void keyReleaseEvent(QKeyEvent *e) override {
    if (!events_.keyRelease(toKey(e->key()), toModifiers(e->modifiers(), {})))
      QWidget::keyReleaseEvent(e);
  }
  void inputMethodEvent(QInputMethodEvent *e) override {
    // The commit comes before the new preedit. An empty preedit is still sent, so the old
    // composition gets cleared.
    if (!e->commitString().isEmpty())
      events_.inputMethodCommit(fromQString(e->commitString()));
    events_.inputMethodPreedit(fromQString(e->preeditString()));
    e->accept();
  }
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override {
    // Both the cursor and the anchor query answer the caret area last set by setInputMethodArea,
    // so candidate windows appear near the caret.
    if (query == Qt::ImCursorRectangle || query == Qt::ImAnchorRectangle)
      return inputArea_;
    return QWidget::inputMethodQuery(query);
  }
  void focusInEvent(QFocusEvent *) override { events_.focusChanged(true); }
  void focusOutEvent(QFocusEvent *) override {
    events_.focusChanged(false);
    // Focus moving between this program's own windows does not count as the application being
    // deactivated.
    if (!focusWentToOwnWindow())
      Window::applicationDeactivated();
  }

  void closeEvent(QCloseEvent *e) override {
    // The owner decides; an ignored close leaves the window open.
    if (events_.closeRequested())
      e->accept();
    else
      e->ignore();
  }
  void changeEvent(QEvent *e) override {
    if (e->type() == QEvent::WindowStateChange)
      events_.minimizedChanged(isMinimized());
    QWidget::changeEvent(e);
  }
  void moveEvent(QMoveEvent *e) override { events_.moved({e->pos().x(), e->pos().y()}); }
  // Taken whenever files come, even over a spot that refuses them: Qt hands the moves and the
  // drop that follow only to a window that took the enter.
  void dragEnterEvent(QDragEnterEvent *e) override {
    const DragData data = dragDataOf(e);
    // The owner's answer sets the action shown, while the enter itself is accepted whenever the
    // drag carries local files.
    e->setDropAction(toAction(events_.dragOver(data)));
    e->setAccepted(!data.files.empty());
  }
  void dragMoveEvent(QDragMoveEvent *e) override { answerDrag(e); }
  void dragLeaveEvent(QDragLeaveEvent *) override { events_.dragLeave(); }
  void dropEvent(QDropEvent *e) override {
    const DropEffect done = events_.drop(dragDataOf(e));
    e->setDropAction(toAction(done));
    // A drop the owner answers with None is refused, and the source sees no effect.
    e->setAccepted(done != DropEffect::None);
  }

private:
  void answerDrag(QDragMoveEvent *e) {
    const DropEffect effect = events_.dragOver(dragDataOf(e));
    e->setDropAction(toAction(effect));
    // Refusing a move shows "no drop" at that spot, but later moves keep coming because the enter
    // was taken.
    e->setAccepted(effect != DropEffect::None);
  }
};

Window::Window(WindowEvents &events, WindowKind kind)
    : impl_(std::make_unique<Impl>(events, kind)) {}

Window::~Window() {
  // Qt deletes child widgets with their parent, but a popup's Window deletes its own: popups
  // leave as hidden top-level windows before this one goes.
  for (QWidget *child : impl_->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
    if (auto *popup = dynamic_cast<Impl *>(child)) {
      popup->hide();
      // Once unparented, the popup is no longer deleted along with this widget, so its own Window
      // can delete it later.
      popup->setParent(nullptr);
    }
}

void Window::setGeometry(const Rect &r) {
  impl_->setGeometry(toQRect(r));
}
Rect Window::geometry() const {
  return fromQRect(impl_->geometry());
}
void Window::show() {
  impl_->show();
}
void Window::hide() {
  impl_->hide();
}
bool Window::isVisible() const {
  return impl_->isVisible();
}
void Window::showMinimized() {
  impl_->showMinimized();
}
void Window::showNormal() {
  impl_->showNormal();
}
bool Window::isMinimized() const {
  return impl_->isMinimized();
}
void Window::raise() {
  impl_->raise();
}
void Window::activate() {
  impl_->activateWindow();
}
bool Window::isActive() const {
  return impl_->isActiveWindow();
}
void Window::setModal(bool on) {
  const bool visible = impl_->isVisible();
  if (visible)
    impl_->hide(); // modality takes effect at show
  impl_->setWindowModality(on ? Qt::ApplicationModal : Qt::NonModal);
  if (visible)
    impl_->show();
}
bool Window::isBlocked() const {
  const QWindow *modal = QGuiApplication::modalWindow();
  // The window is blocked when some other window is application-modal; with no modal window it is
  // not.
  return modal && modal != impl_->windowHandle();
}
void Window::setTitle(const std::string &title) {
  impl_->setWindowTitle(toQString(title));
}
void Window::setOpacity(double opacity) {
  impl_->setWindowOpacity(opacity);
}

void Window::setKeepOnTop(bool on) {
  const bool visible = impl_->isVisible();
  impl_->setWindowFlag(Qt::WindowStaysOnTopHint, on);
  if (visible)
    impl_->show(); // changing flags hides the window
}

void Window::makePopupOf(Window &owner) {
  // With the ToolTip flag the popup stays a separate top-level window above its owner and never
  // takes the focus. The owner's destructor detaches it.
  impl_->setParent(owner.impl_.get(),
                   Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
  impl_->setAttribute(Qt::WA_ShowWithoutActivating);
  impl_->setFocusPolicy(Qt::NoFocus);
}

void Window::setTransparentForInput(bool on) {
  const bool visible = impl_->isVisible();
  impl_->setWindowFlag(Qt::WindowTransparentForInput, on);
  // Both the window flag, used by the windowing system, and the widget attribute are set. The flag
  // change hides a visible window, hence the show below.
  impl_->setAttribute(Qt::WA_TransparentForMouseEvents, on);
  if (visible)
    impl_->show();
}

void Window::setMask(const std::vector<Rect> &rects) {
  // An empty list removes the mask, rather than masking everything out.
  if (rects.empty()) {
    impl_->clearMask();
    return;
  }
  QRegion region;
  for (const Rect &r : rects)
    region += toQRect(r);
  impl_->setMask(region);
}

double Window::devicePixelRatio() const {
  return impl_->devicePixelRatioF();
}

void Window::push(const std::uint32_t *argb, int width, int height, double scale) {
  // A buffer with no area is ignored: nothing is recorded or repainted.
  if (width <= 0 || height <= 0)
    return;
  impl_->takePixels(argb, width, height, QRect(0, 0, width, height), scale);
  impl_->record({{0, 0, width, height}, true});
  impl_->update();
}

void Window::pushRect(const std::uint32_t *argb, int width, int height, const Rect &dirty,
                      double scale) {
  // The dirty area is cut to the buffer, and an area wholly outside it changes nothing.
  const Rect r = dirty.intersected({0, 0, width, height});
  if (r.isEmpty())
    return;
  // A changed scale also forces a whole push, since the face's pixel ratio has to match the
  // buffer.
  if (impl_->face_.width() != width || impl_->face_.height() != height ||
      impl_->face_.devicePixelRatio() != scale) {
    // The window has never seen this size: only a whole face will do.
    push(argb, width, height, scale);
    return;
  }
  impl_->takePixels(argb, width, height, toQRect(r), scale);
  impl_->record({r, false});
  // Only the logical area covering the changed device pixels is repainted.
  impl_->update(impl_->logicalRect(toQRect(r)));
}

bool Window::scrollRect(const Rect &dirty, int dy, int width, int height, double scale) {
  const Rect r = dirty.intersected({0, 0, width, height});
  QImage &face = impl_->face_;
  // false means the face does not match this buffer's size and scale, and nothing was moved.
  if (face.width() != width || face.height() != height || face.devicePixelRatio() != scale)
    return false;
  // This returns true without touching the face when the area is empty, dy is 0, or the shift is
  // at least the area's height, so that no row would stay inside the area.
  if (r.isEmpty() || dy == 0 || std::abs(dy) >= r.height())
    return true;
  // Rows move by dy device pixels within r, inside face_ itself, with the stride given in pixels.
  MoveRowsWithin(reinterpret_cast<std::uint32_t *>(face.bits()), int(face.bytesPerLine() / 4), r,
                 dy);
  impl_->record({r, false});
  impl_->update(impl_->logicalRect(toQRect(r)));
  return true;
}

void Window::recordPushes(bool on) {
  // Turning recording on starts an empty list, even when recording was already on.
  if (on)
    impl_->pushes_.emplace();
  else
    impl_->pushes_.reset();
}

std::vector<Window::Push> Window::pushes() const {
  // The list is empty when no recording is on.
  return impl_->pushes_.value_or(std::vector<Push>());
}

std::vector<std::uint32_t> Window::face(int &width, int &height) const {
  // The face is converted back to straight alpha, so it reads like the pixels that were pushed.
  // Rows are copied one by one because the image's rows may be padded.
  const QImage plain = impl_->face_.convertToFormat(QImage::Format_ARGB32);
  width = plain.width();
  height = plain.height();
  std::vector<std::uint32_t> out(std::size_t(width) * height);
  for (int y = 0; y < height; ++y)
    std::memcpy(out.data() + std::size_t(y) * width, plain.constScanLine(y),
                std::size_t(width) * 4);
  return out;
}

void Window::setCursor(CursorShape shape) {
  impl_->cursor_ = shape;
  // The shape is kept, so cursor() answers with the shape that was asked for.
  impl_->setCursor(toQtCursor(shape));
}
CursorShape Window::cursor() const {
  return impl_->cursor_;
}

void Window::showHint(const std::string &text, Point p) {
  impl_->hint_ = text;
  // The point is in window coordinates and is mapped to the screen, and hint_ is kept for
  // hintText.
  QToolTip::showText(impl_->mapToGlobal(QPoint(p.x, p.y)), toQString(text), impl_.get());
}

void Window::hideHint() {
  impl_->hint_.clear();
  QToolTip::hideText();
}

std::string Window::hintText() const {
  return impl_->hint_;
}
void Window::grabMouse() {
  impl_->grabMouse();
}
void Window::releaseMouse() {
  impl_->releaseMouse();
}

void Window::startSystemMove() {
  QWindow *handle = impl_->windowHandle();
  // startSystemMove returns false where the desktop cannot move the window. The window then
  // follows the pointer itself until the next release.
  if (handle && handle->startSystemMove()) {
    // The desktop's move ends without a release arriving here; the next mouse move, press or enter
    // calls endSystemMove.
    impl_->systemMoving_ = true;
    return;
  }
  impl_->followingPointer_ = true;
  // Example: with the pointer at global (500, 300) and the window at (450, 280), the offset is
  // (50, 20), and a move to (600, 400) places the window at (550, 380).
  impl_->grabOffset_ = impl_->lastGlobal_ - impl_->pos();
}

void Window::setAcceptDrops(bool on) {
  impl_->setAcceptDrops(on);
}
void Window::setFocus() {
  impl_->setFocus(Qt::OtherFocusReason);
}
bool Window::hasFocus() const {
  return impl_->hasFocus();
}
bool Window::focusWentToOwnWindow() const {
  return impl_->focusWentToOwnWindow();
}

// A watch may end, and others begin, while the calls run: each live one is called once.
void Window::applicationDeactivated() {
  // The list is copied first, so watches added during the calls are skipped. Each watch is checked
  // against the current list before it is called.
  const std::vector<DeactivationWatch *> watches = Watches();
  for (DeactivationWatch *watch : watches)
    if (std::find(Watches().begin(), Watches().end(), watch) != Watches().end()) {
      // The function is copied before the call, so a watch destroyed by its own callback does not
      // free the function while it runs.
      const std::function<void()> call = watch->deactivated_;
      call();
    }
}
void Window::setInputMethodEnabled(bool on) {
  impl_->setAttribute(Qt::WA_InputMethodEnabled, on);
  // This asks the input method to query the enabled state again.
  QGuiApplication::inputMethod()->update(Qt::ImEnabled);
}

void Window::setInputMethodArea(const Rect &caret) {
  impl_->inputArea_ = toQRect(caret);
  // The input method is asked to re-read the caret rectangle, so its candidate window follows the
  // caret.
  QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
}

Point Window::mapToGlobal(Point p) const {
  const QPoint g = impl_->mapToGlobal(QPoint(p.x, p.y));
  return {g.x(), g.y()};
}

void *Window::nativeWidget() const {
  // Impl is the QWidget itself; SyntheticInput casts this pointer back to QWidget.
  return impl_.get();
}

} // namespace tarvo::platform
