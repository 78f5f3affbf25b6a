/*
 * Holds a copy of each queued task's watermark picture and position, keyed by engine index and
 * guarded by a mutex. The main thread publishes, withdraws, renumbers or clears copies; the worker
 * thread looks one up and draws it onto a frame.
 */
#include "tasks/WatermarkBoard.h"

namespace tarvo {

bool HasDrawableWatermark(const TTaskItem &task) {
  const media::RgbaPicture &picture = task.WatermarkPicture;
  return task.Watermark != 0 && !picture.empty() && picture.width <= kWatermarkMaxWidth &&
         picture.height <= kWatermarkMaxHeight;
}

void TWatermarkBoard::Publish(const TTaskItem &task) {
  // A task without an engine index is not queued and has no slot to publish into.
  if (task.EngineIndex < 0)
    return;
  std::shared_ptr<const TWatermarkStamp> stamp;
  if (HasDrawableWatermark(task))
    stamp = std::make_shared<const TWatermarkStamp>(
        TWatermarkStamp{task.WatermarkPicture, task.WatermarkPos});
  std::lock_guard lock(mutex_);
  // No drawable watermark removes any earlier stamp, so frames drawn after turning the watermark
  // off show none.
  if (stamp)
    stamps_[task.EngineIndex] = std::move(stamp);
  else
    stamps_.erase(task.EngineIndex);
}

void TWatermarkBoard::Withdraw(std::int32_t engineIndex) {
  std::lock_guard lock(mutex_);
  stamps_.erase(engineIndex);
}

void TWatermarkBoard::Removed(std::int32_t engineIndex) {
  std::lock_guard lock(mutex_);
  std::map<std::int32_t, std::shared_ptr<const TWatermarkStamp>> moved;
  // Example: stamps at 1, 3 and 4 with Removed(3) leave 1 and 3, the latter holding the old stamp
  // of 4.
  for (auto &[index, stamp] : stamps_)
    if (index < engineIndex)
      moved[index] = std::move(stamp);
    else if (index > engineIndex)
      moved[index - 1] = std::move(stamp);
  stamps_.swap(moved);
}

void TWatermarkBoard::Clear() {
  std::lock_guard lock(mutex_);
  stamps_.clear();
}

void TWatermarkBoard::Burn(std::int32_t engineIndex, const media::BgrView &frame) const {
  std::shared_ptr<const TWatermarkStamp> stamp;
  {
    std::lock_guard lock(mutex_);
    auto found = stamps_.find(engineIndex);
    if (found == stamps_.end())
      return;
    // Copying the shared pointer lets drawing run outside the lock while Publish may replace the
    // entry.
    stamp = found->second;
  }
  media::DrawPicture(frame, stamp->Picture, stamp->Pos.X, stamp->Pos.Y);
}

} // namespace tarvo
