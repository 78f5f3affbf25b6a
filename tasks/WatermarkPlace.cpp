/*
 * Works out the size of a task's output picture and warns when the watermark rectangle would not
 * overlap it at all.
 */
#include "tasks/WatermarkPlace.h"

#include "i18n/Language.h"
#include "tasks/OptionString.h"
#include "tasks/OutputProfile.h"
#include "tasks/SizeConfig.h"

namespace tarvo {

std::optional<TPictureSize> OutputPictureSize(const TTaskItem &task) {
  if (task.Format == tasks::FormatMP3)
    return std::nullopt;
  // A frame size set for the output wins over the source size; the source size serves only when no
  // size parses.
  if (std::optional<tasks::FrameSize> scaled = tasks::ParseFrameSize(OutputFrameSizeText(task)))
    return TPictureSize{scaled->width, scaled->height};
  if (task.SrcWidth <= 0 || task.SrcHeight <= 0)
    return std::nullopt;
  return TPictureSize{task.SrcWidth, task.SrcHeight};
}

std::string WatermarkOutsideWarning(const TTaskItem &task) {
  const media::RgbaPicture &mark = task.WatermarkPicture;
  std::optional<TPictureSize> picture = OutputPictureSize(task);
  if (task.Watermark == 0 || mark.empty() || !picture)
    return {};
  const TTaskPoint at = task.WatermarkPos;
  // Example: a 100x50 mark at (-120, 10) on 320x240 ends at x -20, so nothing shows; at (319, 239)
  // one pixel overlaps and no warning is given.
  const bool touches = at.X < picture->Width && at.Y < picture->Height && at.X + mark.width > 0 &&
                       at.Y + mark.height > 0;
  if (touches)
    return {};
  return i18n::Translate("Message", "WatermarkOutside",
                         "The watermark lies outside the output picture and will not be seen") +
         " (position " + std::to_string(at.X) + "," + std::to_string(at.Y) + ", picture " +
         std::to_string(picture->Width) + "x" + std::to_string(picture->Height) + ")";
}

} // namespace tarvo
