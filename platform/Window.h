#pragma once

#include "Geometry.h"
#include "Input.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarvo::platform {

// Files dragged over a window, as the drag source offers them.
struct DragData {
  std::vector<std::string> files; // local paths, byte for byte as the file system spells them
  Point point;                    // window coordinates
  unsigned modifiers = 0;         // keys held and buttons down
  unsigned allowed = 0;           // DropEffect values the source allows, or-ed
};

// What a top-level window reports to its owner. Points are in window coordinates.
class WindowEvents {
public:
  virtual ~WindowEvents() = default;
  virtual void mouseMove(Point, unsigned /*modifiers*/) {}
  virtual void mousePress(MouseButton, Point, unsigned /*modifiers*/) {}
  virtual void mouseRelease(MouseButton, Point, unsigned /*modifiers*/) {}
  virtual void mouseDoubleClick(MouseButton, Point, unsigned /*modifiers*/) {}
  virtual void mouseWheel(int /*delta*/, Point, unsigned /*modifiers*/) {}
  virtual void mouseEnter() {}
  virtual void mouseLeave() {}
  // text holds what the key types, if anything. Return true when handled.
  virtual bool keyPress(int /*key*/, unsigned /*modifiers*/, const std::string & /*text*/) {
    return false;
  }
  virtual bool keyRelease(int /*key*/, unsigned /*modifiers*/) { return false; }
  virtual void inputMethodCommit(const std::string & /*text*/) {}
  // The text being composed, shown at the caret until committed; empty when composing ends.
  virtual void inputMethodPreedit(const std::string & /*text*/) {}
  virtual void focusChanged(bool /*focused*/) {}
  // The user or the desktop asks the window to close; false keeps it open.
  virtual bool closeRequested() { return true; }
  virtual void minimizedChanged(bool /*minimized*/) {}
  virtual void moved(Point /*topLeft*/) {}
  // An interactive move started with startSystemMove has ended.
  virtual void systemMoveFinished() {}
  // The window now shows on a screen of another density (device pixels per logical pixel).
  virtual void scaleChanged(double /*scale*/) {}
  // A drag entered or moved; the answer is the effect shown, None for "no drop".
  virtual DropEffect dragOver(const DragData &) { return DropEffect::None; }
  virtual void dragLeave() {}
  // The answer is the effect reported to the drag source.
  virtual DropEffect drop(const DragData &) { return DropEffect::None; }
};

enum class WindowKind {
  Layered, // per-pixel alpha, face given by pushed surfaces
  Plain    // opaque, shaped by a mask
};

// Calls back each time the program loses the keyboard to another application, while the watch
// lives; the focus moving between the program's own windows does not count.
class DeactivationWatch {
public:
  explicit DeactivationWatch(std::function<void()> deactivated);
  ~DeactivationWatch();
  DeactivationWatch(const DeactivationWatch &) = delete;
  DeactivationWatch &operator=(const DeactivationWatch &) = delete;

private:
  friend class Window;
  std::function<void()> deactivated_;
};

// A frameless top-level window. The owner's WindowEvents must outlive it.
class Window {
public:
  struct Push {
    Rect rect;
    bool full;
    friend bool operator==(const Push &, const Push &) = default;
  };

  explicit Window(WindowEvents &events, WindowKind kind = WindowKind::Layered);
  ~Window();
  Window(const Window &) = delete;
  Window &operator=(const Window &) = delete;

  void setGeometry(const Rect &screenRect);
  Rect geometry() const;
  void show();
  void hide();
  bool isVisible() const;
  void showMinimized();
  void showNormal();
  bool isMinimized() const;
  void raise();
  void activate();
  // The window has the keyboard: the user is looking at it.
  bool isActive() const;
  // While a modal window shows, the program's other windows take no input.
  void setModal(bool on);
  bool isBlocked() const;
  void setKeepOnTop(bool on);
  // Makes the window a drop-down of owner: above it, outside the desktop's window management,
  // and never taking the focus, so that keys stay with the owner.
  void makePopupOf(Window &owner);
  void setTitle(const std::string &title);
  void setOpacity(double opacity);
  // Pointer events pass through to what lies below (shadow windows).
  void setTransparentForInput(bool on);
  // The visible part of the window; an empty list removes the mask.
  void setMask(const std::vector<Rect> &rects);

  // Device pixels per logical pixel of the screen the window is on.
  double devicePixelRatio() const;
  // The face of the window: 32-bit non-premultiplied ARGB, width * height device pixels at
  // scale device pixels per logical pixel, copied. Shown pixel for pixel, never resampled, when
  // the scale is the window's device pixel ratio.
  void push(const std::uint32_t *argb, int width, int height, double scale = 1);
  // Only the dirty rectangle (device pixels of the buffer) is taken.
  void pushRect(const std::uint32_t *argb, int width, int height, const Rect &dirty,
                double scale = 1);
  // Moves the face's rows inside the dirty rectangle by dy (down when positive), as pushing a
  // surface whose rows were moved the same way would show them; what the move uncovers keeps
  // its old pixels until pushed. False, moving nothing, when the face is not of that size and
  // scale: the caller pushes instead.
  bool scrollRect(const Rect &dirty, int dy, int width, int height, double scale = 1);
  // Pushes (device rectangles) are kept only while recording, for tests and diagnostics; turning
  // recording on starts an empty record.
  void recordPushes(bool on);
  std::vector<Push> pushes() const;
  // What the window shows now, as pushed (ARGB, non-premultiplied).
  std::vector<std::uint32_t> face(int &width, int &height) const;

  void setCursor(CursorShape shape);
  CursorShape cursor() const;
  void showHint(const std::string &text, Point windowPoint);
  void hideHint();
  std::string hintText() const;
  void grabMouse();
  void releaseMouse();
  // Moves the window with the pointer until the button is released; the desktop does it where
  // it can, else the window follows the pointer itself.
  void startSystemMove();
  void setAcceptDrops(bool on);
  void setFocus();
  bool hasFocus() const;
  // Once the window has lost the focus: true when another window of this program took it,
  // false when another application's window (or none) did.
  bool focusWentToOwnWindow() const;
  void setInputMethodEnabled(bool on);
  // Where the caret is, so that the input method places its window beside it.
  void setInputMethodArea(const Rect &caret);
  Point mapToGlobal(Point p) const;
  // The underlying toolkit window, for embedding native children.
  void *nativeWidget() const;

private:
  class Impl;
  // A window lost the focus to another application: every live watch is called.
  static void applicationDeactivated();
  std::unique_ptr<Impl> impl_;
};

} // namespace tarvo::platform
