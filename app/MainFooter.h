#pragma once
// The main window's footer: the version on the left, the links "Check New Version" and
// "Like It".

#include "Controls/DDUI/DDUILabel.h"

#include <functional>
#include <string>

namespace tarvo::app {

class TMainFooter {
public:
  explicit TMainFooter(ddui::TDduiControl *parent);

  ddui::TDDUILabel *lblver = nullptr;
  ddui::TDDUILabel *lblcheckver = nullptr;
  ddui::TDDUILabel *lbllike = nullptr;
  // What the links do; a link without an action does nothing.
  std::function<void()> OnCheckVersionClick, OnLikeClick;

  // Keeps the labels on the window's bottom edge, "Like It" on its right.
  void Layout(int windowWidth, int windowHeight);
  void Translate(const ddui::TDduiFont &windowFont, const std::string &versionText);

private:
  ddui::TDDUILabel *makeLink(ddui::TDduiControl *parent, const char *name,
                             std::function<void()> &action);
};

} // namespace tarvo::app
