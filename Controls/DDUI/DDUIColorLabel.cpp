/*
 * Draws a label made of runs of text, each with its own font, flowing left to right and, with
 * WordBreak, wrapping onto further lines. AddText and Clear repaint at once unless updating_ is
 * non-zero; EndUpdate repaints when that count drops to zero. DrawTo measures the tallest run to
 * get the line height, places each run whole or character by character, and records the line count
 * and whether anything was cut. When text is cut, the full text becomes the hint.
 */
#include "DDUIColorLabel.h"
#include "DDUIText.h"

#include "platform/Text.h"

#include <algorithm>

namespace tarvo::ddui {

using namespace platform;

TDDUIColorLabel::TDDUIColorLabel(TDduiControl *parent) : TDduiGraphicControl(parent) {
  RepaintOnStateChange = false;
  SetBounds(0, 0, 100, 25);
}

void TDDUIColorLabel::AddText(const std::string &text, const TFontInfo &font) {
  // Empty text adds no run and does not repaint.
  if (text.empty())
    return;
  runs_.push_back({text, font});
  if (!updating_)
    Invalidate();
}

void TDDUIColorLabel::Clear() {
  runs_.clear();
  if (!updating_)
    Invalidate();
}

void TDDUIColorLabel::EndUpdate() {
  // A call while the count is already zero does nothing rather than going negative.
  if (updating_ > 0 && --updating_ == 0)
    Invalidate();
}

std::string TDDUIColorLabel::Text() const {
  std::string all;
  for (const TRun &run : runs_)
    all += run.Text;
  return all;
}

TDduiFont TDDUIColorLabel::FontOf(const TFontInfo &info) const {
  TDduiFont font;
  font.family = info.Name;
  font.pointSize = info.Size;
  font.bold = info.Bold;
  font.italic = info.Italic;
  font.underline = info.Underline;
  font.strikeOut = info.StrikeOut;
  font.color = info.Color;
  // The hover, press and disabled colours replace every run's own.
  TColor state = clNone;
  // Disabled outranks pressed, and pressed outranks hovered; the press and hover colours apply
  // only with SupportMouseOverDown.
  if (!EnabledOnTop())
    state = ColorDisable;
  else if (SupportMouseOverDown && Pressed())
    state = ColorDown;
  else if (SupportMouseOverDown && Hovered())
    state = ColorOver;
  if (state != clNone)
    font.color = state;
  return font;
}

void TDDUIColorLabel::DrawTo(TDduiSurface &surface) {
  const TRect r = CachedRect();
  // A margin of 2 pixels on each side: text runs from x = 2 to Width() - 2.
  const int limit = Width() - 2;
  int lineHeight = 0;
  for (const TRun &run : runs_)
    lineHeight = std::max(lineHeight, MeasureSurfaceText(FontOf(run.Font), run.Text).height);
  // Without word breaks the one line is centred vertically.
  const int top0 = WordBreak ? 0 : (Height() - lineHeight) / 2;
  int x = 2, line = 0;
  cut_ = false;
  auto place = [&](const TDduiFont &font, const std::string &piece, int width) {
    // A piece that would pass the margin starts a new line unless it is already first on its line,
    // so an overlong piece is still drawn.
    if (x + width > limit && x > 2 && WordBreak) {
      ++line;
      x = 2;
    }
    const int top = top0 + line * (lineHeight + MarginTxtRow);
    // Without WordBreak, the first piece that overflows is drawn clipped at the margin, and
    // placing stops for everything after it.
    if (x + width > limit && !WordBreak) {
      DrawSurfaceText(surface, font,
                      {r.left + x, r.top + top, r.left + limit, r.top + top + lineHeight},
                      tfLeft | tfSingleLine | tfNoPrefix, piece);
      cut_ = true;
      return false;
    }
    DrawSurfaceText(surface, font,
                    {r.left + x, r.top + top, r.left + x + width, r.top + top + lineHeight},
                    tfLeft | tfSingleLine | tfNoPrefix, piece);
    x += width;
    return true;
  };
  bool going = true;
  for (std::size_t i = 0; going && i < runs_.size(); ++i) {
    const TRun &run = runs_[i];
    const TDduiFont font = FontOf(run.Font);
    if (run.Font.WholeRun) {
      // Only the last whole run gets 4 extra pixels of width.
      const int extra = i + 1 == runs_.size() ? 4 : 0;
      going = place(font, run.Text, MeasureSurfaceText(font, run.Text).width + extra);
      continue;
    }
    // Character by character: a user-perceived character never splits across lines.
    const std::string text = validUtf8(run.Text);
    const std::vector<CaretStop> stops = caretStops(text, font);
    // Each piece runs from one caret stop to the next, and its width is the difference of their x
    // positions.
    for (std::size_t c = 0; going && c + 1 < stops.size(); ++c)
      going = place(font, text.substr(stops[c].byte, stops[c + 1].byte - stops[c].byte),
                    stops[c + 1].x - stops[c].x);
  }
  // Counts the lines reached: 1 whenever there are runs, even if nothing fitted.
  lines_ = runs_.empty() ? 0 : line + 1;
  // The hint shows the whole label text only while something is cut.
  cutHint_.Update(*this, Text(), cut_);
  if (OnAfterDrawEvent)
    OnAfterDrawEvent(this, surface, r);
}

void TDDUIColorLabel::DblClick(int, int) {
  if (OnDblclick)
    OnDblclick(this);
}

} // namespace tarvo::ddui
