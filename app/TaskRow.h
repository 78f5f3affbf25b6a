#pragma once
// One entry of the task list: its look (thumbnail, properties, progress or error, the small
// Settings, Watermark and Close buttons) and the rectangles its pointer hits.

#include "Controls/DDUI/DDUIImageList.h"
#include "Controls/DDUI/DDUISmoothScale.h"
#include "Controls/DDUI/DDUIText.h"
#include "tasks/TaskItem.h"

#include <optional>
#include <string>

namespace tarvo::app {

inline constexpr int kTaskRowHeight = 92;

// Pictures of imgbank by index; 7 is not used.
enum TBankPicture {
  bkEntry = 0,
  bkDuration = 1,
  bkEmptyList = 2,
  bkSelected = 3,
  bkProgressBack = 4,
  bkProgressFill = 5,
  bkPlay = 6,
  bkError = 8,
  bkCount = 9
};

// The skin pictures of the list, loaded from the skin folder.
struct TTaskRowArt {
  ddui::TPngImage imgbank[bkCount];
  ddui::TPngImage DefaultThumbnail; // entry 0 of imgshot
  ddui::TDDUIImageList imglabel;    // 16 x 16: 0 file size, 1 frame size, 2 format, 5 arrow
  ddui::TDDUIImageList imgbtn;      // 44 x 25: Settings 0..3, Watermark 4..7
  ddui::TDDUIImageList imgclose;    // 12 x 12: normal, hot, pressed
  // False with the missing picture's name in error.
  bool Load(const std::string &skinDir, double scale, std::string &error);
};

// The thumbnail plays the source of a waiting task and shows the preview of the converting one.
enum class TRowPart { None, Play, Preview, Settings, Watermark, Close };

// What the page knows about an entry beyond its task.
struct TTaskRowLook {
  std::string Caption;
  bool Selected = false;
  bool ShowClose = false;    // the entry under the pointer while nothing is imported or converted
  bool ShowProgress = false; // a batch is converting or paused (drawn once the task reports)
  TRowPart Hot = TRowPart::None, Pressed = TRowPart::None;
  TRowPart Focus = TRowPart::None; // the button of the entry that has the keyboard
  std::string PercentLabel;        // "Current Precent:"
  std::string TimeLeft;            // empty while not known
  ddui::TDduiFont Font;            // the page font; size, weight and colour are set per text
  // The task's thumbnail as the page keeps it for drawing; none draws the default picture.
  ddui::TDduiSmoothPicture *Thumbnail = nullptr;
};

// A converting task whose output has pictures (MP3 has none) can be previewed.
bool CanPreview(const TTaskItem &task);
// Stores the hit rectangles of the entry into the task (relative to the list; -1 when absent).
void LayTaskRow(TTaskItem &task, const ddui::TRect &entry, bool showClose);
// The button of the entry under a point of the list, from the rectangles laid out last.
TRowPart TaskRowPartAt(const TTaskItem &task, ddui::TPoint p);
// Draws the entry; the task's rectangles must be laid out for it.
void DrawTaskRow(ddui::TDduiSurface &canvas, const ddui::TRect &entry, const TTaskItem &task,
                 const TTaskRowLook &look, const TTaskRowArt &art);
// The duration of the source as "hh:mm:ss".
std::string DurationText(std::int64_t microseconds);

} // namespace tarvo::app
