/*
 * Lays out, hit-tests and paints one entry of the task list. LayTaskRow must run first: it stores
 * the thumbnail and button rectangles in the task. TaskRowPartAt uses those rectangles to find the
 * part under the pointer, and DrawTaskRow uses them to place the buttons and to stop the middle
 * texts before them. The pictures come from TTaskRowArt, loaded once from the skin folder. The
 * per-entry state (selection, hot, pressed and focused part, caption, time left) comes from
 * TTaskRowLook.
 */
#include "app/TaskRow.h"

#include "Controls/DDUI/DDUIButtonFace.h"
#include "Controls/DDUI/DDUIImage.h"
#include "Controls/DDUI/DDUISkin.h"
#include "core/Format.h"
#include "model/OutputList.h"
#include "tasks/ProgressText.h"
#include "tasks/SizeEstimate.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace tarvo::app {

using namespace ddui;

namespace {

constexpr TColor kGrey = RGBColor(0x38, 0x38, 0x38);
constexpr TColor kBlue = RGBColor(0x13, 0x60, 0xBE);
constexpr TColor kOrange = RGBColor(0xE4, 0x71, 0x00);
// The right edge for the caption and for both lines of details.
constexpr int kTextRight = 400;

constexpr unsigned kLine = platform::tfSingleLine | platform::tfNoPrefix;

struct TBankFile {
  TBankPicture index;
  const char *name;
};
// Load walks this table in order and stops at the first picture that fails to load.
constexpr TBankFile kBankFiles[] = {{bkEntry, "task_item"},
                                    {bkDuration, "task_duration"},
                                    {bkEmptyList, "task_empty"},
                                    {bkSelected, "task_item_selected"},
                                    {bkProgressBack, "task_progress_back"},
                                    {bkProgressFill, "task_progress_fill"},
                                    {bkPlay, "task_play"},
                                    {bkError, "task_error"}};

// Loads one strip picture and sets the cell size, so the list can draw any w by h frame of it by
// index. On failure the list is left unchanged.
bool LoadList(TDDUIImageList &list, int w, int h, const std::string &dir, const char *name,
              double scale, std::string &error) {
  TPngImage strip;
  if (!LoadSkin(strip, dir, name, scale, &error))
    return false;
  list.ImgWidth = w;
  list.ImgHeight = h;
  list.Add(strip);
  return true;
}

// Starts from the page font and overrides only the size, the weight and the colour.
TDduiFont FontOf(const TTaskRowLook &look, double points, bool bold, TColor color) {
  TDduiFont font = look.Font;
  font.pointSize = points;
  font.bold = bold;
  font.color = color;
  return font;
}

// Draws text from x on a line and returns where it ends.
int DrawRun(TDduiSurface &canvas, const TDduiFont &font, int x, int top, int bottom, int limit,
            const std::string &text) {
  // The width is measured without clipping, so the returned end can lie past the limit even when
  // the drawn text is shortened with an ellipsis.
  const int width = MeasureSurfaceText(font, text, kLine).width;
  DrawSurfaceText(canvas, font, {x, top, std::min(x + width, limit), bottom},
                  kLine | platform::tfEndEllipsis, text);
  return x + width;
}

std::string UpperExtension(const std::string &path) {
  // Drops the dot and upper-cases the rest, so "clip.mp4" gives "MP4". A path without an extension
  // gives an empty string.
  std::string ext = std::filesystem::path(path).extension().string();
  if (!ext.empty())
    ext.erase(0, 1);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return char(std::toupper(c)); });
  return ext;
}

TRect AsRect(const TTaskRect &r) {
  return {r.Left, r.Top, r.Right, r.Bottom};
}

TTaskRect TaskRect(int left, int top, int right, int bottom) {
  return {left, top, right, bottom};
}

// Where texts of the entry's middle must end, so that they never run under its buttons (a
// narrow window or the list's scroll bar moves the buttons left).
int TextRoomBeforeButtons(const TTaskItem &task) {
  // The Watermark button sits left of Settings, so its left edge, less an 8-pixel gap, bounds
  // every text in the middle.
  return task.WatermarkRect.Left - 8;
}

void DrawThumbnail(TDduiSurface &canvas, int top, const TTaskItem &task, const TTaskRowLook &look,
                   const TTaskRowArt &art) {
  // The same place as the ThumbRect from LayTaskRow (10 to 130, top+12 to top+80), so the drawn
  // thumbnail and its hit area agree.
  const TRect thumb = TRect::fromSize(10, top + 12, 120, 68);
  if (look.Thumbnail && !look.Thumbnail->Empty())
    look.Thumbnail->Draw(canvas, thumb);
  else
    DrawPngAt(art.DefaultThumbnail, canvas, thumb);
  const TRect duration{70, top + 60, 128, top + 80};
  DrawPngStretched(art.imgbank[bkDuration], canvas, duration);
  DrawSurfaceText(canvas, FontOf(look, 8, false, clWhite), duration,
                  kLine | platform::tfCenter | platform::tfVCenter,
                  DurationText(task.SrcDurationUs));
  // The play picture only appears while the pointer is over the thumbnail.
  if (look.Hot == TRowPart::Play || look.Hot == TRowPart::Preview)
    DrawPngStretched(art.imgbank[bkPlay], canvas, AsRect(task.PlayRect));
}

void DrawDetails(TDduiSurface &canvas, int top, const TTaskItem &task, const TTaskRowLook &look,
                 const TTaskRowArt &art) {
  const TDduiFont grey = FontOf(look, 8, false, kGrey), blue = FontOf(look, 8, false, kBlue);
  // The first line shows source size, estimated output size, source extension and target format,
  // with label icons 0 and 2 and arrow 5 between the runs. Each run starts where the previous one
  // ended.
  int y = top + 39, bottom = top + 55;
  art.imglabel.Draw(canvas, 140, y, 0);
  int x = DrawRun(canvas, grey, 158, y, bottom, kTextRight, FormatFileSize(task.Source.FileSize));
  art.imglabel.Draw(canvas, x, y, 5);
  x = DrawRun(canvas, blue, x + 18, y, bottom, kTextRight, EstimatedOutputSizeText(task));
  art.imglabel.Draw(canvas, x + 2, y, 2);
  x = DrawRun(canvas, grey, x + 2 + 18, y, bottom, kTextRight,
              UpperExtension(task.Source.FileName));
  art.imglabel.Draw(canvas, x, y, 5);
  DrawRun(canvas, blue, x + 16, y, bottom, kTextRight, tasks::FormatListLabel(task.Format));
  // MP3 output has no pictures, so the frame-size line is left out.
  if (task.Format == tasks::FormatMP3)
    return;
  y = top + 59;
  bottom = top + 75;
  art.imglabel.Draw(canvas, 140, y, 1);
  // The source size reads like "1920*1080", followed by an arrow and the output frame size.
  x = DrawRun(canvas, grey, 158, y, bottom, kTextRight,
              std::to_string(task.SrcWidth) + "*" + std::to_string(task.SrcHeight));
  art.imglabel.Draw(canvas, x, y, 5);
  DrawRun(canvas, blue, x + 20, y, bottom, kTextRight, task.FrameSizeText);
}

void DrawProgress(TDduiSurface &canvas, int top, const TTaskItem &task, const TTaskRowLook &look,
                  const TTaskRowArt &art) {
  const double f = ProgressFraction(task.Progress.CurrentDuration, task.Progress.TotalDuration);
  // The bar's background spans 440 to 580. The fill starts at 440 and is as wide as
  // ProgressBarPixels gives for the fraction.
  DrawPngStretched(art.imgbank[bkProgressBack], canvas, {440, top + 35, 580, top + 47});
  DrawPngAt(art.imgbank[bkProgressFill], canvas,
            {440, top + 35, 440 + ProgressBarPixels(f), top + 47});
  const TDduiFont blue = FontOf(look, 8, false, kBlue);
  DrawSurfaceText(canvas, blue, {440, top + 55, 580, top + 75},
                  kLine | platform::tfCenter | platform::tfVCenter,
                  look.PercentLabel + " " + ProgressPercentText(f) + "%");
  if (look.TimeLeft.empty())
    return;
  // Beside the bar where the row leaves room before its buttons, else on the line above it.
  const TDduiFont grey = FontOf(look, 8, false, kGrey);
  const int room = TextRoomBeforeButtons(task);
  TRect box{590, top + 33, std::min(715, room), top + 49};
  // The measured text may be wider than the box beside the bar. For example, with entry.right 700,
  // Watermark starts at 571, so room is 563. The box then runs from 590 to 563 and has negative
  // width, so any text moves to the line above, 440 to 563.
  if (MeasureSurfaceText(grey, look.TimeLeft, kLine).width > box.width())
    box = {440, top + 16, room, top + 32};
  DrawSurfaceText(canvas, grey, box, kLine | platform::tfEndEllipsis, look.TimeLeft);
}

void DrawError(TDduiSurface &canvas, int top, const TTaskItem &task, const TTaskRowLook &look,
               const TTaskRowArt &art) {
  // Error text is drawn in the progress area, clipped before the buttons.
  DrawPngStretched(art.imgbank[bkError], canvas, {430, top + 35, 445, top + 50});
  DrawSurfaceText(canvas, FontOf(look, 8, false, kOrange),
                  {447, top + 35, std::min(730, TextRoomBeforeButtons(task)), top + 55},
                  kLine | platform::tfEndEllipsis, task.ErrorText);
}

// Frame of a per-entry button:  disabled while the task converts; else pressed, hot, normal.
int ButtonFrame(const TTaskItem &task, const TTaskRowLook &look, TRowPart part, int first) {
  // Frames go normal, hot, pressed, disabled from first. A task in any status other than waiting
  // shows the disabled frame, which wins over pressed and hot.
  if (task.Status != tsWaiting)
    return first + 3;
  if (look.Pressed == part)
    return first + 2;
  return look.Hot == part ? first + 1 : first;
}

void DrawButtons(TDduiSurface &canvas, const TTaskItem &task, const TTaskRowLook &look,
                 const TTaskRowArt &art) {
  art.imgbtn.Draw(canvas, task.WatermarkRect.Left, task.WatermarkRect.Top,
                  ButtonFrame(task, look, TRowPart::Watermark, 4));
  art.imgbtn.Draw(canvas, task.SettingsRect.Left, task.SettingsRect.Top,
                  ButtonFrame(task, look, TRowPart::Settings, 0));
  if (look.Focus == TRowPart::Watermark || look.Focus == TRowPart::Settings) {
    const TTaskRect &button =
        look.Focus == TRowPart::Watermark ? task.WatermarkRect : task.SettingsRect;
    // Just outside the button, whose own skin fills its rectangle.
    const TRect r = AsRect(button);
    // The ring is 3 pixels outside the button on every side.
    DrawFocusRing(canvas, {r.left - 3, r.top - 3, r.right + 3, r.bottom + 3});
  }
  // A close rectangle with a negative left edge means the entry has no Close button.
  if (task.CloseRect.Left < 0)
    return;
  // The Close button has no disabled frame, only normal, hot and pressed.
  const int close = look.Pressed == TRowPart::Close ? 2 : look.Hot == TRowPart::Close ? 1 : 0;
  art.imgclose.Draw(canvas, task.CloseRect.Left, task.CloseRect.Top, close);
}

} // namespace

// Loading stops at the first missing picture; Load fails and error is set.
bool TTaskRowArt::Load(const std::string &skinDir, double scale, std::string &error) {
  for (const TBankFile &file : kBankFiles)
    if (!LoadSkin(imgbank[file.index], skinDir, file.name, scale, &error))
      return false;
  return LoadSkin(DefaultThumbnail, skinDir, "task_thumb", scale, &error) &&
         LoadList(imglabel, 16, 16, skinDir, "task_labels", scale, error) &&
         LoadList(imgbtn, 44, 25, skinDir, "task_rowbuttons", scale, error) &&
         LoadList(imgclose, 12, 12, skinDir, "task_close", scale, error);
}

std::string DurationText(std::int64_t microseconds) {
  // A negative duration is shown as zero.
  return app::FormatDuration(std::max<std::int64_t>(microseconds, 0));
}

void LayTaskRow(TTaskItem &task, const TRect &entry, bool showClose) {
  // The buttons are placed from the entry's right edge. With R = 800, Settings spans 720 to 764
  // and Watermark 671 to 715, each 44 by 25 like an imgbtn frame, with a 5-pixel gap between them.
  const int T = entry.top, R = entry.right;
  task.ThumbRect = TaskRect(10, T + 12, 130, T + 80);
  task.PlayRect = TaskRect(46, T + 22, 94, T + 70);
  task.SettingsRect = TaskRect(R - 80, T + 33, R - 36, T + 58);
  task.WatermarkRect = TaskRect(R - 129, T + 33, R - 85, T + 58);
  // Without a Close button, the rectangle is left at its default.
  task.CloseRect = showClose ? TaskRect(R - 18, T + 4, R - 4, T + 16) : TTaskRect{};
}

bool CanPreview(const TTaskItem &task) {
  return task.Status == tsConverting && task.Format != tasks::FormatMP3;
}

TRowPart TaskRowPartAt(const TTaskItem &task, TPoint p) {
  // The thumbnail is tested first. A task that is not converting gets Play. A converting MP3 task
  // fails both thumbnail tests and falls through to the button rectangles, which lie elsewhere, so
  // it gets None.
  if (AsRect(task.ThumbRect).contains(p) && task.Status != tsConverting)
    return TRowPart::Play;
  if (AsRect(task.ThumbRect).contains(p) && CanPreview(task))
    return TRowPart::Preview;
  if (AsRect(task.SettingsRect).contains(p))
    return TRowPart::Settings;
  if (AsRect(task.WatermarkRect).contains(p))
    return TRowPart::Watermark;
  if (AsRect(task.CloseRect).contains(p))
    return TRowPart::Close;
  return TRowPart::None;
}

void DrawTaskRow(TDduiSurface &canvas, const TRect &entry, const TTaskItem &task,
                 const TTaskRowLook &look, const TTaskRowArt &art) {
  const int T = entry.top;
  // Pictures are painted from the background up, so the buttons, painted last, lie over any text.
  DrawPngStretched(art.imgbank[look.Selected ? bkSelected : bkEntry], canvas, entry);
  DrawThumbnail(canvas, T, task, look, art);
  DrawSurfaceText(canvas, FontOf(look, 9, true, kGrey), {140, T + 16, kTextRight, T + 36},
                  kLine | platform::tfEndEllipsis, look.Caption);
  DrawDetails(canvas, T, task, look, art);
  // Progress is only drawn while the page shows progress and this task is the one converting.
  if (look.ShowProgress && task.Status == tsConverting)
    DrawProgress(canvas, T, task, look, art);
  if (!task.ErrorText.empty())
    DrawError(canvas, T, task, look, art);
  DrawButtons(canvas, task, look, art);
}

} // namespace tarvo::app
