#pragma once
// The watermarks of the tasks queued in the engine, for the output video hook.
//
// The hook runs on the engine's worker thread while the main thread may edit or remove tasks, so
// the worker never reads a task: the main thread publishes a copy of each queued task's picture
// and position here (at set-up, and again whenever the user changes them), and the worker reads
// the copy under the board's lock. A copy stays alive while a frame is being drawn with it.

#include "media/PictureDraw.h"
#include "tasks/TaskItem.h"

#include <map>
#include <memory>
#include <mutex>

namespace tarvo {

// Pictures above this size are never drawn.
inline constexpr int kWatermarkMaxWidth = 128;
inline constexpr int kWatermarkMaxHeight = 64;

// The task's watermark is on and its picture is one that is drawn.
bool HasDrawableWatermark(const TTaskItem &task);

struct TWatermarkStamp {
  media::RgbaPicture Picture;
  TTaskPoint Pos;
};

class TWatermarkBoard {
public:
  // Main thread: the task's current watermark for its engine index, or none.
  void Publish(const TTaskItem &task);
  void Withdraw(std::int32_t engineIndex);
  // The engine removed the task at engineIndex: later tasks move down by one.
  void Removed(std::int32_t engineIndex);
  void Clear();

  // Worker thread: draws the stamp of engineIndex, if any, onto the frame.
  void Burn(std::int32_t engineIndex, const media::BgrView &frame) const;

private:
  mutable std::mutex mutex_;
  std::map<std::int32_t, std::shared_ptr<const TWatermarkStamp>> stamps_;
};

} // namespace tarvo
