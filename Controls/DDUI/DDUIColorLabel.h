#pragma once

// Text made of runs in different fonts and colours, laid out left to right and, with WordBreak,
// onto further lines. Text that does not fit one line (without WordBreak) is cut and becomes
// the hint.

#include "DDUIButtonFace.h"
#include "DDUICore.h"
#include "core/PngImage.h"

#include <functional>
#include <string>
#include <vector>

namespace tarvo::ddui {

struct TFontInfo {
  TColor Color = clBlack;
  std::string Name = "DejaVu Sans";
  double Size = 9;
  bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
  bool WholeRun = false; // measured and drawn as one piece instead of character by character
};

class TDDUIColorLabel : public TDduiGraphicControl {
public:
  struct TRun {
    std::string Text;
    TFontInfo Font;
  };
  explicit TDDUIColorLabel(TDduiControl *parent = nullptr);

  bool WordBreak = false;
  int MarginTxtRow = 2;
  bool SupportMouseOverDown = false;
  TColor ColorOver = clNone, ColorDown = clNone, ColorDisable = clNone;
  std::string UserStr;
  TNotifyEvent OnDblclick;
  std::function<void(TDDUIColorLabel *sender, TDduiSurface &surface, const TRect &rect)>
      OnAfterDrawEvent;

  // Appends a run (empty texts are ignored) and redraws unless updates are suspended.
  void AddText(const std::string &text, const TFontInfo &font);
  void Clear();
  void BeginUpdate() { ++updating_; }
  void EndUpdate();
  const std::vector<TRun> &Runs() const { return runs_; }
  std::string Text() const;
  // Whether the last drawing had to cut the text.
  bool Cut() const { return cut_; }
  // The lines the last drawing used.
  int LineCount() const { return lines_; }

  void DrawTo(TDduiSurface &surface) override;
  void DblClick(int x, int y) override;

private:
  TDduiFont FontOf(const TFontInfo &info) const;

  std::vector<TRun> runs_;
  int updating_ = 0;
  bool cut_ = false;
  int lines_ = 0;
  TCaptionHint cutHint_;
};

} // namespace tarvo::ddui
