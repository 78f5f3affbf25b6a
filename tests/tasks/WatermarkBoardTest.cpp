/*
 * Checks TWatermarkBoard, which holds one stamp per engine index, published from a task, and draws
 * it onto BGR frames through Burn. Only stamps that are enabled and small enough are drawn: a
 * stamp 129 pixels wide is not. Republishing moves a stamp, and Withdraw, Removed and Clear change
 * what later Burn calls draw. A worker thread burning while the main thread edits must always see
 * a whole stamp or none.
 */
#include "tasks/WatermarkBoard.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace tarvo {
namespace {

TTaskItem markedTask(std::int32_t engineIndex, int w, int h, std::uint8_t red) {
  TTaskItem task;
  task.EngineIndex = engineIndex;
  task.Watermark = 1;
  // Every pixel is opaque with the given red and no green or blue, and the stamp is placed at (1,
  // 1).
  task.WatermarkPicture = media::RgbaPicture(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t *p = task.WatermarkPicture.pixel(x, y);
      p[0] = red;
      p[3] = 255;
    }
  task.WatermarkPos = {1, 1};
  return task;
}

struct Frame {
  std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(8 * 8 * 3, 0);
  // An 8 x 8 frame with 3 bytes per pixel and 24-byte rows.
  media::BgrView view() { return {bytes.data(), 24, 8, 8, 3}; }
  // In BGR order, red is byte 2 of each pixel.
  int redAt(int x, int y) const { return bytes[std::size_t(y * 8 + x) * 3 + 2]; }
};

TEST(WatermarkBoard, DrawsOnlyPublishedDrawableStamps) {
  TWatermarkBoard board;
  TTaskItem first = markedTask(0, 2, 2, 200);
  TTaskItem disabled = markedTask(1, 2, 2, 200);
  disabled.Watermark = 0;
  TTaskItem tooLarge = markedTask(2, 129, 2, 200);
  for (const TTaskItem *task : {&first, &disabled, &tooLarge})
    board.Publish(*task);
  // Index 3 was never published, so it draws nothing, like the disabled and oversized stamps.
  for (std::int32_t index : {0, 1, 2, 3}) {
    Frame frame;
    board.Burn(index, frame.view());
    EXPECT_EQ(frame.redAt(1, 1), index == 0 ? 200 : 0) << index;
  }
  // A later change of the task reaches the next frame; withdrawing stops drawing.
  first.WatermarkPos = {5, 5};
  board.Publish(first);
  Frame moved;
  board.Burn(0, moved.view());
  EXPECT_EQ(moved.redAt(1, 1), 0);
  EXPECT_EQ(moved.redAt(5, 5), 200);
  board.Withdraw(0);
  Frame withdrawn;
  board.Burn(0, withdrawn.view());
  EXPECT_EQ(withdrawn.redAt(5, 5), 0);
}

TEST(WatermarkBoard, RemovalMovesLaterTasksDown) {
  TWatermarkBoard board;
  board.Publish(markedTask(0, 1, 1, 10));
  board.Publish(markedTask(1, 1, 1, 20));
  board.Publish(markedTask(2, 1, 1, 30));
  // After index 1 is removed, the stamp from index 2 answers at index 1 and index 2 draws nothing.
  board.Removed(1);
  int expected[] = {10, 30, 0};
  for (int index = 0; index < 3; ++index) {
    Frame frame;
    board.Burn(index, frame.view());
    EXPECT_EQ(frame.redAt(1, 1), expected[index]) << index;
  }
}

TEST(WatermarkBoard, WorkerBurnsWhileTheMainThreadEditsAndClears) {
  TWatermarkBoard board;
  std::atomic<bool> done{false};
  std::atomic<int> drawn{0};
  std::thread worker([&] {
    while (!done) {
      Frame frame;
      board.Burn(0, frame.view());
      int red = frame.redAt(1, 1);
      // Either a whole stamp or none: never a half-freed picture.
      if (red != 0 && red != 100 && red != 101)
        drawn = -1000000;
      else if (red != 0)
        ++drawn;
    }
  });
  for (int i = 0; i < 2000; ++i) {
    // Reds alternate between 100 and 101, and every third step clears the board, so the worker
    // sees stamps appear, change and vanish.
    board.Publish(markedTask(0, 64, 32, std::uint8_t(100 + i % 2)));
    if (i % 3 == 0)
      board.Clear();
  }
  // A final stamp stays published, so the worker eventually counts a drawn frame and the wait
  // below ends.
  board.Publish(markedTask(0, 2, 2, 100));
  while (drawn == 0)
    std::this_thread::yield();
  done = true;
  worker.join();
  EXPECT_GT(drawn.load(), 0);
}

} // namespace
} // namespace tarvo
