#pragma once

// The window of one menu level: the menu's background skin, and one control over the whole
// window that draws the level's items and hands the pointer to the menu.

#include "DDUIForm.h"

#include <map>
#include <tuple>

namespace tarvo::ddui {

class TTarvoPopupMenu;
class TDDUIMenuItem;
struct TMenuLevel;

class TDPMenuView : public TDduiParentControl {
public:
  TDPMenuView(TDduiControl *parent, TTarvoPopupMenu &menu, int level);

  void DrawTo(TDduiSurface &surface) override;
  void ScaleChanged() override { frames_.clear(); }
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseLeave() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  bool MouseWheel(int delta, TShiftState shift, int x, int y) override;

protected:
  void Resized() override { frames_.clear(); }

private:
  void DrawItem(TDduiSurface &surface, const TMenuLevel &level, TDDUIMenuItem &item);
  void DrawItemFace(TDduiSurface &surface, const TMenuLevel &level, const TDDUIMenuItem &item);
  void DrawMark(TDduiSurface &surface, const TDDUIMenuItem &item);
  void DrawTexts(TDduiSurface &surface, const TMenuLevel &level, const TDDUIMenuItem &item);
  void DrawArrow(TDduiSurface &surface, const TMenuLevel &level, const TDDUIMenuItem &item);
  void DrawScrollButtons(TDduiSurface &surface, const TMenuLevel &level);
  void DrawBar(TDduiSurface &surface);
  const TPngImage &ItemFrame(int index, TSize size);

  TTarvoPopupMenu &menu_;
  int level_;
  std::map<std::tuple<int, int, int>, TPngImage> frames_; // by frame, width, height
};

class TDPMenuForm : public TDDUIForm {
public:
  TDPMenuForm(TTarvoPopupMenu &menu, int level);
  TDPMenuView *View() const { return view_; }
  // Takes the menu's background and the size.
  void Prepare(TSize size);

private:
  TTarvoPopupMenu &menu_;
  TDPMenuView *view_;
};

} // namespace tarvo::ddui
