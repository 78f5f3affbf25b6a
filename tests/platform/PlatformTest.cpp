// The platform layer on Qt's offscreen platform: text flags, pushes, posted messages, timers,
// the engine's call queue through the event loop, and input delivered to window owners.
#include "core/MainThreadQueue.h"
#include "platform/Application.h"
#include "platform/EngineQueue.h"
#include "platform/MainThreadQueue.h"
#include "platform/PixelRows.h"
#include "platform/SyntheticInput.h"
#include "platform/Text.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace tarvo::platform;

namespace {

// Canvases start fully white, so any other value marks a pixel the drawing changed.
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

// A row-major ARGB buffer of w by h pixels; pixel (x, y) lives at index y * w + x.
struct Canvas {
  int w, h;
  std::vector<std::uint32_t> px;
  Canvas(int width, int height) : w(width), h(height), px(std::size_t(width) * height, kWhite) {}
  void draw(const Rect &r, const std::string &text, unsigned flags, const FontSpec &font = {}) {
    drawText(px.data(), w, h, r, text, font, flags);
  }
  // The box of every changed pixel; empty when nothing changed.
  Rect inked() const {
    // The box starts inverted (left w, right 0) so that the first changed pixel sets every edge; a
    // single changed pixel at (3, 5) gives {3, 5, 4, 6}.
    Rect box{w, h, 0, 0};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (px[std::size_t(y) * w + x] != kWhite)
          box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                 std::max(box.bottom, y + 1)};
    // If nothing changed, the inverted box is empty and the default Rect is returned instead.
    return box.isEmpty() ? Rect{} : box;
  }
};

// Runs the event loop until done() holds or a second has passed.
void RunUntil(const std::function<bool()> &done) {
  // The poll timer repeats every millisecond and ends the loop once done() holds, while the
  // single-shot limit ends it after one second with code 1. The exit code is ignored, so a timeout
  // only shows up as the caller's expectations failing.
  ModalLoop loop;
  Timer poll([&] {
    if (done())
      loop.exit(0);
  });
  Timer limit([&] { loop.exit(1); });
  poll.start(1);
  limit.start(1000, true);
  loop.exec();
}

// Turns each window callback into one text line, "name x,y modifiers", so whole event sequences
// can be compared as string vectors.
class Recorder : public WindowEvents {
public:
  std::vector<std::string> log;
  void mouseMove(Point p, unsigned m) override { add("move", p, m); }
  void mousePress(MouseButton b, Point p, unsigned m) override {
    add(b == MouseButton::Right ? "press-right" : "press", p, m);
  }
  void mouseRelease(MouseButton, Point p, unsigned m) override { add("release", p, m); }
  void mouseDoubleClick(MouseButton, Point p, unsigned m) override { add("double", p, m); }
  // The delta goes into the name and the modifiers are logged as 0, so wheel lines never depend on
  // the modifier value.
  void mouseWheel(int delta, Point p, unsigned) override {
    add("wheel" + std::to_string(delta), p, 0);
  }
  bool keyPress(int key, unsigned m, const std::string &text) override {
    log.push_back("key " + std::to_string(key) + " " + std::to_string(m) + " " + text);
    // Returning true reports every key as handled.
    return true;
  }

private:
  void add(const std::string &what, Point p, unsigned m) {
    log.push_back(what + " " + std::to_string(p.x) + "," + std::to_string(p.y) + " " +
                  std::to_string(m));
  }
};

} // namespace

TEST(TextDrawing, AlignmentFlagsPlaceTheText) {
  Canvas left(200, 40), center(200, 40), right(200, 40), middle(200, 40);
  const Rect r{0, 0, 200, 40};
  left.draw(r, "Hi", tfSingleLine);
  center.draw(r, "Hi", tfSingleLine | tfCenter);
  right.draw(r, "Hi", tfSingleLine | tfRight);
  middle.draw(r, "Hi", tfSingleLine | tfVCenter);
  // Positions are checked with a few pixels of slack, because glyph ink does not start exactly at
  // the text origin.
  EXPECT_LT(left.inked().left, 5);
  // The ink's midpoint is (left + right) / 2 in integer pixels, and it must land within 4 of the
  // 200-pixel rectangle's centre at 100.
  EXPECT_NEAR((center.inked().left + center.inked().right) / 2, 100, 4);
  EXPECT_GT(right.inked().right, 195);
  EXPECT_LT(left.inked().top, middle.inked().top);
  EXPECT_NEAR((middle.inked().top + middle.inked().bottom) / 2, 20, 4);
}

TEST(TextDrawing, WordBreakWrapsAndSingleLineDoesNot) {
  Canvas wrapped(80, 200), single(80, 200);
  const std::string text = "one two three four five six";
  wrapped.draw({0, 0, 80, 200}, text, tfWordBreak);
  single.draw({0, 0, 80, 200}, text, tfSingleLine);
  // One line's height comes from measuring a single word, so wrapped text must span more than two
  // such lines and single-line text less than one line plus 2 pixels.
  const int line = measureText("one", FontSpec{}).height;
  EXPECT_GT(wrapped.inked().height(), 2 * line);
  EXPECT_LT(single.inked().height(), line + 2);
  // measureText with the same width and flag must agree that the text wraps.
  EXPECT_GT(measureText(text, FontSpec{}, tfWordBreak, 80).height, 2 * line);
}

TEST(TextDrawing, EllipsisAndClippingStayInsideTheRectangle) {
  Canvas clipped(200, 30), ellipsis(200, 30);
  // The rectangle covers x 10 to 70 inside a canvas 200 wide, so ink outside that range would show
  // that drawing went past the clip.
  const Rect r{10, 0, 70, 30};
  const std::string text = "A title far too long for its place";
  clipped.draw(r, text, tfSingleLine);
  ellipsis.draw(r, text, tfSingleLine | tfEndEllipsis);
  EXPECT_GE(clipped.inked().left, 10);
  EXPECT_LE(clipped.inked().right, 70);
  EXPECT_LE(ellipsis.inked().right, 70);
  // The ellipsis version must differ from the plainly clipped one, which shows the flag changed
  // the output.
  EXPECT_NE(clipped.px, ellipsis.px);
}

TEST(TextDrawing, PrefixHandling) {
  const FontSpec font;
  // "&&" and "&x" are mnemonics unless prefixes are off, where the "&" takes its own room.
  EXPECT_GT(measureText("&Open", font, tfSingleLine | tfNoPrefix).width,
            measureText("&Open", font, tfSingleLine).width);
  Canvas shown(100, 30), hidden(100, 30);
  shown.draw({0, 0, 100, 30}, "&Open", tfSingleLine);
  hidden.draw({0, 0, 100, 30}, "&Open", tfSingleLine | tfHidePrefix);
  EXPECT_NE(shown.px, hidden.px) << "the mnemonic is underlined only when shown";
  // Hiding the prefix changes only the underline, so the text starts at the same column.
  EXPECT_EQ(shown.inked().left, hidden.inked().left);
}

// Chinese and Japanese text in the interface's Latin font: without a font that has the glyphs
// every character becomes the same empty box.
TEST(TextDrawing, ChineseAndJapaneseCharactersDrawTheirOwnGlyphs) {
  const char *characters[] = {"\xE6\x98\xA0", "\xE7\x94\xBB", "\xE3\x81\x82"}; // 映 画 あ
  std::vector<Canvas> drawn;
  for (const char *character : characters) {
    drawn.emplace_back(30, 30);
    drawn.back().draw({0, 0, 30, 30}, character, tfSingleLine);
    EXPECT_FALSE(drawn.back().inked().isEmpty()) << character;
  }
  // Every pair of glyphs is compared, so two characters drawn as the same fallback box would fail.
  for (std::size_t a = 0; a < drawn.size(); ++a)
    for (std::size_t b = a + 1; b < drawn.size(); ++b)
      EXPECT_NE(drawn[a].px, drawn[b].px) << characters[a] << " and " << characters[b];
}

TEST(TextDrawing, FontColourAndEmptyRectangle) {
  Canvas plain(60, 30);
  FontSpec font;
  // The font colour keeps red in its low byte, while canvas pixels keep red in bits 16 to 23 and
  // blue in the low byte.
  font.color = 0x0000FF; // red in the low byte
  font.bold = true;
  plain.draw({0, 0, 60, 30}, "M", tfSingleLine);
  // Red excess is the largest red-minus-blue difference over all pixels; white and grey pixels
  // give 0, and the maximum starts at 0, so it never goes negative.
  int plainRedExcess = 0;
  for (std::uint32_t p : plain.px)
    plainRedExcess = std::max(plainRedExcess, int((p >> 16) & 0xFF) - int(p & 0xFF));
  EXPECT_FALSE(plain.inked().isEmpty());
  Canvas none(60, 30);
  // A rectangle of zero width must draw nothing at all.
  none.draw({0, 0, 0, 30}, "M", tfSingleLine);
  EXPECT_TRUE(none.inked().isEmpty());
  Canvas coloured(60, 30);
  coloured.draw({0, 0, 60, 30}, "M", tfSingleLine, font);
  int maxRedExcess = 0;
  for (std::uint32_t p : coloured.px)
    maxRedExcess = std::max(maxRedExcess, int((p >> 16) & 0xFF) - int(p & 0xFF));
  EXPECT_GT(maxRedExcess, 150);
  EXPECT_EQ(plainRedExcess, 0) << "the default colour is black";
}

TEST(WindowPush, RecordsPushesAndShowsThePixels) {
  Recorder events;
  Window window(events);
  // The geometry {10, 20, 74, 68} is 64 by 48, the same size as the face pushed below.
  window.setGeometry({10, 20, 74, 68});
  window.show();
  window.recordPushes(true);
  std::vector<std::uint32_t> face(64 * 48, 0xFF102030u);
  // The round trip keeps alpha 0x80 exactly and red within 1 of 255.
  face[5] = 0x80FF0000u; // half-transparent red survives the round trip within rounding
  window.push(face.data(), 64, 48);
  face[47 * 64 + 63] = 0xFF00FF00u;
  window.pushRect(face.data(), 64, 48, {60, 40, 64, 48});
  // A dirty rectangle lying wholly outside the 64 by 48 face adds no push record.
  window.pushRect(face.data(), 64, 48, {70, 70, 80, 80}); // outside: nothing
  // A whole-face push is recorded with true, a dirty rectangle with false.
  const std::vector<Window::Push> expected{{{0, 0, 64, 48}, true}, {{60, 40, 64, 48}, false}};
  EXPECT_EQ(window.pushes(), expected);
  int w = 0, h = 0;
  const auto shown = window.face(w, h);
  ASSERT_EQ(w, 64);
  EXPECT_EQ(shown[0], 0xFF102030u);
  EXPECT_EQ(shown[47 * 64 + 63], 0xFF00FF00u);
  EXPECT_EQ(shown[5] >> 24, 0x80u);
  EXPECT_NEAR(int((shown[5] >> 16) & 0xFF), 255, 1);
  // A dirty rectangle at a new size cannot be shown alone: the whole face goes.
  std::vector<std::uint32_t> bigger(80 * 50, 0xFF000000u);
  // Turning recording on again starts a fresh record, which is why only the one push below is
  // expected.
  window.recordPushes(true);
  window.pushRect(bigger.data(), 80, 50, {0, 0, 4, 4});
  EXPECT_EQ(window.pushes(), (std::vector<Window::Push>{{{0, 0, 80, 50}, true}}));
  // A face of a new size does not resize the window: the geometry set earlier stays.
  EXPECT_EQ(window.geometry(), (Rect{10, 20, 74, 68}));
}

TEST(WindowPush, KeepsNoRecordUnlessAsked) {
  Recorder events;
  Window window(events);
  std::vector<std::uint32_t> face(16 * 16, 0xFF000000u);
  // A hundred pushes with recording off leave no record behind.
  for (int i = 0; i < 100; ++i)
    window.pushRect(face.data(), 16, 16, {0, 0, 4, 4});
  EXPECT_TRUE(window.pushes().empty());
  window.recordPushes(true);
  window.push(face.data(), 16, 16);
  EXPECT_EQ(window.pushes().size(), 1u);
  window.recordPushes(false);
  window.push(face.data(), 16, 16);
  // Turning recording off clears the record it kept.
  EXPECT_TRUE(window.pushes().empty());
  int w = 0, h = 0;
  EXPECT_EQ(window.face(w, h).size(), 16u * 16u) << "the face is shown all the same";
}

// Each row gets its own colour, so a moved row shows where it came from.
std::uint32_t RowColour(int y) {
  // Each row adds 1, 2 and 3 to the red, green and blue bytes; row 2 is 0xFF020406, and with at
  // most 20 rows no byte overflows.
  return 0xFF000000u | std::uint32_t(y) * 0x010203u;
}

TEST(WindowPush, ScrollMovesTheShownRowsInsideTheRectangleOnly) {
  Recorder events;
  Window window(events);
  std::vector<std::uint32_t> face(32 * 20);
  for (int y = 0; y < 20; ++y)
    std::fill_n(face.begin() + y * 32, 32, RowColour(y));
  // Scrolling fails before any face has been shown.
  EXPECT_FALSE(window.scrollRect({0, 0, 32, 20}, 2, 32, 20)) << "nothing shown yet";
  window.push(face.data(), 32, 20);
  // Scrolling also fails when the given face size (32 by 21) differs from the one shown (32 by
  // 20).
  EXPECT_FALSE(window.scrollRect({0, 0, 32, 20}, 2, 32, 21)) << "a face of another size";
  window.recordPushes(true);
  for (const int dy : {3, -3}) {
    ASSERT_TRUE(window.scrollRect({4, 5, 20, 15}, dy, 32, 20));
    int w = 0, h = 0;
    const std::vector<std::uint32_t> shown = window.face(w, h);
    for (int y = 0; y < 20; ++y)
      for (const int x : {3, 4, 19, 20}) {
        const bool inside = x >= 4 && x < 20 && y >= 5 && y < 15;
        // Inside the rectangle, row y shows source row y - dy when that row also lies inside;
        // otherwise it keeps its own colour. With dy 3, row 8 shows row 5, and row 6 keeps row 6.
        const bool movedInto = inside && y - dy >= 5 && y - dy < 15;
        EXPECT_EQ(shown[y * 32 + x], RowColour(movedInto ? y - dy : y))
            << "dy " << dy << " at " << x << "," << y;
      }
    // Pushing the original face again restores it before the scroll in the other direction.
    window.push(face.data(), 32, 20);
  }
  // The first recorded push is the scrolled rectangle, flagged as a partial one.
  EXPECT_EQ(window.pushes()[0], (Window::Push{{4, 5, 20, 15}, false}));
}

TEST(PixelRows, OpaqueRowsAreCopiedAndOthersPremultiplied) {
  // 37 pixels: two blocks of 16 and a tail; the second block holds one translucent pixel.
  std::vector<std::uint32_t> row(37, 0xFF8040C0u);
  row[20] = 0x80FF8001u;
  row[36] = 0x00FFFFFFu;
  // The first row is all opaque, which RowOpaque must report as true; the second has a translucent
  // pixel and a fully transparent one, so it must report false.
  const std::vector<std::vector<std::uint32_t>> rows{std::vector<std::uint32_t>(37, 0xFF123456u),
                                                     row};
  for (const auto &source : rows) {
    // The target row is 40 pixels wide and filled with a marker, so any write past the 37 copied
    // pixels would show.
    std::vector<std::uint32_t> target(40, 0xDEADBEEFu);
    tarvo::platform::CopyPremultiplied(source.data(), 37, target.data(), 40, 37, 1);
    EXPECT_EQ(tarvo::platform::RowOpaque(source.data(), 37), source == rows[0]);
    for (int x = 0; x < 37; ++x) {
      const std::uint32_t p = source[x], a = p >> 24;
      // Each channel is scaled by alpha with rounding: for a = 0x80 and c = 0xFF, (255 * 128 +
      // 127) / 255 = 128. Opaque pixels come back unchanged and transparent ones become 0.
      auto times = [a](std::uint32_t c) { return (c * a + 127) / 255; };
      const std::uint32_t expected =
          (a << 24) | times((p >> 16) & 0xFF) << 16 | times((p >> 8) & 0xFF) << 8 | times(p & 0xFF);
      EXPECT_EQ(target[x], expected) << "pixel " << x;
    }
    EXPECT_EQ(target[37], 0xDEADBEEFu) << "nothing past the width";
  }
}

TEST(WindowInput, EventsReachTheOwnerWithPointsAndModifiers) {
  Recorder events;
  Window window(events);
  window.setGeometry({0, 0, 100, 100});
  window.show();
  sendMouseMove(window, {5, 6});
  sendMousePress(window, {7, 8});
  // A move sent with modLeftButton logs 8, the same value the press logs.
  sendMouseMove(window, {9, 10}, modLeftButton);
  sendMouseRelease(window, {9, 10});
  sendDoubleClick(window, {11, 12});
  sendMousePress(window, {1, 2}, MouseButton::Right);
  sendWheel(window, {3, 4}, -120);
  sendKey(window, keyA, modShift, "A");
  sendKey(window, keyReturn, 0, "\r");
  const std::vector<std::string> expected{
      "move 5,6 0",         "press 7,8 8",     "move 9,10 8", "release 9,10 0", "double 11,12 72",
      "press-right 1,2 16", "wheel-120 3,4 0", "key 65 1 A",  "key 13 0 \r"};
  EXPECT_EQ(events.log, expected);
}

// The sender and the window share one key table: every code must come back as itself.
TEST(WindowInput, EveryToolkitKeyArrivesAsItself) {
  Recorder events;
  Window window(events);
  window.setGeometry({0, 0, 40, 40});
  window.show();
  const std::vector<int> keys{keyBack,   keyTab,   keyReturn, keyShift, keyControl, keyMenu,
                              keyEscape, keySpace, keyPrior,  keyNext,  keyEnd,     keyHome,
                              keyLeft,   keyUp,    keyRight,  keyDown,  keyInsert,  keyDelete,
                              key0 + 7,  keyA,     keyA + 25, keyApps,  keyF1,      keyF1 + 11};
  for (int key : keys)
    sendKey(window, key, 0, "");
  // Qt sets a modifier key's own bit on its event, so only the codes are compared.
  std::vector<int> arrived;
  // stoi reads the key code after "key " and stops at the next space, so modifiers and text are
  // ignored.
  for (const std::string &entry : events.log)
    arrived.push_back(std::stoi(entry.substr(std::string("key ").size())));
  EXPECT_EQ(arrived, keys);
}

TEST(WindowState, CursorHintMaskAndWorkArea) {
  Recorder events;
  Window window(events);
  window.setGeometry({0, 0, 50, 50});
  window.show();
  window.setCursor(CursorShape::SizeFDiag);
  EXPECT_EQ(window.cursor(), CursorShape::SizeFDiag);
  window.showHint("Close", {3, 3});
  EXPECT_EQ(window.hintText(), "Close");
  window.hideHint();
  EXPECT_EQ(window.hintText(), "");
  // Setting a two-rectangle mask and then clearing it checks only that the window survives both
  // calls.
  window.setMask({{0, 0, 50, 1}, {1, 1, 49, 50}});
  window.setMask({});
  window.setKeepOnTop(true);
  EXPECT_TRUE(window.isVisible()) << "changing the flags keeps the window shown";
  const Rect work = workArea();
  EXPECT_FALSE(work.isEmpty());
  // The work area must not be empty and may not be wider than the screen.
  EXPECT_LE(work.width(), screenSize().width);
}

TEST(PostedMessages, ArriveInOrderFromAnyThreadAndNotAfterTheReceiverIsGone) {
  struct Receiver : MessageReceiver {
    std::vector<int> got;
    std::thread::id thread;
    void messageReceived(int number, std::intptr_t w, std::intptr_t l) override {
      // Each message is logged as number + w + l, so 2030 with 1 and 2 logs 2033.
      got.push_back(number + int(w) + int(l));
      thread = std::this_thread::get_id();
    }
  } receiver;
  std::thread worker([&] {
    postMessage(receiver, 2029);
    postMessage(receiver, 2030, 1, 2);
  });
  // Joining the worker before running the loop means both messages are queued before any can be
  // delivered.
  worker.join();
  {
    // This receiver is destroyed before the loop runs, so a delivery of its message would call
    // ADD_FAILURE.
    struct Gone : MessageReceiver {
      void messageReceived(int, std::intptr_t, std::intptr_t) override { ADD_FAILURE(); }
    } gone;
    postMessage(gone, 2031);
  }
  RunUntil([&] { return receiver.got.size() >= 2; });
  EXPECT_EQ(receiver.got, (std::vector<int>{2029, 2033}));
  EXPECT_EQ(receiver.thread, std::this_thread::get_id());
  // Running the remaining events lets a late delivery to the destroyed receiver still fail this
  // test.
  Application::processEvents();
}

TEST(PlatformTimers, SingleShotFiresOnceAndRepeatingUntilStopped) {
  int once = 0, repeated = 0;
  Timer single([&] { ++once; });
  Timer repeating([&] { ++repeated; });
  // The single-shot timer is started with true and must fire exactly once; the repeating one runs
  // until it has fired at least three times.
  single.start(1, true);
  repeating.start(1);
  RunUntil([&] { return repeated >= 3; });
  repeating.stop();
  EXPECT_EQ(once, 1);
  EXPECT_FALSE(single.isActive());
  EXPECT_FALSE(repeating.isActive());
}

TEST(PlatformMainThread, WakeUpsFromWorkersAreCoalescedIntoDrains) {
  std::atomic<int> drains{0};
  setMainThreadDrain([&] { ++drains; });
  std::vector<std::thread> workers;
  // Four workers send 200 wake-ups in all. At least one drain and fewer than 200 shows that the
  // wake-ups are merged rather than delivered one by one.
  for (int i = 0; i < 4; ++i)
    workers.emplace_back([] {
      for (int j = 0; j < 50; ++j)
        wakeMainThread();
    });
  for (auto &w : workers)
    w.join();
  RunUntil([&] { return drains > 0; });
  // Any drain still queued runs here, before the count is read.
  Application::processEvents();
  EXPECT_GE(drains.load(), 1);
  EXPECT_LT(drains.load(), 200);
  // Clearing the drain keeps it from running in later tests.
  setMainThreadDrain(nullptr);
}

TEST(PlatformMainThread, EngineCallsRunOnTheMainThreadThroughTheLoop) {
  attachEngineQueue();
  tarvo::TMainThreadQueue &queue = tarvo::TMainThreadQueue::instance();
  std::thread::id ranOn;
  std::atomic<bool> finished{false};
  bool rethrown = false;
  // The worker sets finished only after both calls return. The thrown error reaches the worker's
  // catch, so call waits for its function to run and passes an exception back to the caller.
  std::thread worker([&] {
    queue.call([&] { ranOn = std::this_thread::get_id(); });
    try {
      queue.call([] { throw std::runtime_error("inside"); });
    } catch (const std::runtime_error &) {
      rethrown = true;
    }
    finished = true;
  });
  RunUntil([&] { return finished.load(); });
  worker.join();
  // ranOn is written by the worker's call and read here only after join.
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  EXPECT_TRUE(rethrown);
  // Clearing the wakeup and the drain leaves later tests without these hooks.
  queue.setWakeup(nullptr);
  setMainThreadDrain(nullptr);
}

TEST(DesktopServices, ClipboardAndImageDecoding) {
  setClipboardText("Tarvo ✓");
  EXPECT_EQ(clipboardText(), "Tarvo ✓");
  int w = 0, h = 0;
  std::vector<std::uint32_t> argb;
  // Bytes that are no image make decodeImage return false.
  EXPECT_FALSE(decodeImage("not a picture", w, h, argb));
}
