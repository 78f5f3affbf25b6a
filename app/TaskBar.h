#pragma once
// The bottom bar of the task page: the output folder (caption, read-only box, choose and open
// buttons), the time the queue still needs, and the Add, Stop and Convert/Pause/Resume buttons.

#include "Controls/DDUI/DDUIButton.h"
#include "Controls/DDUI/DDUIEdit.h"
#include "Controls/DDUI/DDUIImageList.h"
#include "Controls/DDUI/DDUILabel.h"
#include "Controls/DDUI/DDUIPanel.h"
#include "tasks/TaskBarState.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tarvo::app {

inline constexpr int kTaskBarHeight = 50;
// Image of DDUIImageList1 that shows Stop.
inline constexpr int kStopGlyph = 8;

class TTaskBar : public ddui::TDDUIPanel {
public:
  explicit TTaskBar(ddui::TDduiControl *parent);

  // False with the missing picture's name in error.
  bool LoadSkins(const std::string &skinDir, double scale, std::string &error);
  // Places the parts for the bar's width.
  void Arrange();
  // Enables and captions the buttons as the converter's state says.
  void Apply(const TTaskBarState &state);
  // Captions and hints from the current language.
  void Translate();
  // The queue's time left, or nothing when it is not known.
  void ShowQueueTimeLeft(std::optional<std::int64_t> seconds);

  ddui::TDDUILabel *lblfolder, *lblqueue;
  ddui::TDDUIEdit *EdtFolder;
  ddui::TDDUIButton *BtnSetfolder, *btngo, *btnadd, *BtnStop, *BtnAction;
  ddui::TDDUIImageList DDUIImageList1; // 146 x 32: convert 0..3, pause 4..7, stop 8..11

protected:
  void Resized() override { Arrange(); }

private:
  ddui::TDDUIButton *makeToolButton(const char *name);
  ddui::TDDUIButton *makeBigButton(const char *name);
  void setBigCaption(ddui::TDDUIButton *button, const std::string &caption, ddui::TColor color);

  const char *actionKey_ = "BtnConvert";
  const char *actionDefault_ = "Convert";
  ddui::TColor actionColor_ = kCaptionBrown;
};

// "hh:mm:ss" of whole seconds.
std::string SecondsText(std::int64_t seconds);

} // namespace tarvo::app
