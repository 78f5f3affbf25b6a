#pragma once

// The application object, its event loop and the services of the desktop: modal loops, posted
// messages, timers, the work area, the clipboard, file dialogs and opening links and files.

#include "Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarvo::platform {

class Application {
public:
  // One per process, on the main thread, before any window.
  Application(int &argc, char **argv);
  ~Application();
  int exec();
  static void quit(int code = 0);
  static bool exists();
  // Handles pending events once, without waiting.
  static void processEvents();
  // Handles events, waiting for each, until done() is true.
  static void processEventsUntil(const std::function<bool()> &done);

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// A nested event loop for modal windows.
class ModalLoop {
public:
  ModalLoop();
  ~ModalLoop();
  int exec();
  void exit(int code);
  bool isRunning() const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Receives numbered messages on the main thread. A message posted to a receiver that has gone
// by the time it would be delivered is dropped.
class MessageReceiver {
public:
  MessageReceiver();
  virtual ~MessageReceiver();
  virtual void messageReceived(int number, std::intptr_t wparam, std::intptr_t lparam) = 0;

private:
  friend void postMessage(MessageReceiver &, int, std::intptr_t, std::intptr_t);
  std::shared_ptr<MessageReceiver *> self_;
};

// Safe from any thread; delivery is on the main thread, in posting order.
void postMessage(MessageReceiver &target, int number, std::intptr_t wparam = 0,
                 std::intptr_t lparam = 0);

// Runs a call on the main thread's loop; safe from any thread.
void postCall(std::function<void()> call);

// A main-thread timer.
class Timer {
public:
  explicit Timer(std::function<void()> onTick);
  ~Timer();
  void start(int intervalMs, bool singleShot = false);
  void stop();
  bool isActive() const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The part of the primary screen that windows may cover, and the whole screen.
Rect workArea();
Size screenSize();
// Device pixels per logical pixel on the primary screen (2 on a double-density screen or with
// QT_SCALE_FACTOR=2). Geometry everywhere else is in logical pixels.
double deviceScale();
int doubleClickInterval();
int keyboardRepeatDelay();
int keyboardRepeatRate();

// Moves the real pointer (where the desktop allows it).
void moveCursor(Point globalPoint);

std::string clipboardText();
void setClipboardText(const std::string &text);

// Filters as "Videos (*.mp4 *.avi);;All files (*)". Empty results mean cancelled.
std::vector<std::string> openFileDialog(const std::string &title, const std::string &folder,
                                        const std::string &filter, bool multiple);
std::string saveFileDialog(const std::string &title, const std::string &path,
                           const std::string &filter);
std::string folderDialog(const std::string &title, const std::string &folder);

// Through the desktop's handler; never through a shell.
bool openUrl(const std::string &url);
bool openFile(const std::string &path);

// Decodes a picture of any kind the desktop reads (JPEG, BMP, icons, ...) into 32-bit
// non-premultiplied ARGB. Returns false for unreadable data.
bool decodeImage(const std::string &bytes, int &width, int &height,
                 std::vector<std::uint32_t> &argb);

} // namespace tarvo::platform
