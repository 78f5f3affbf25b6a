#pragma once
// The main window's three page tabs: a state strip behind each, an icon per page and state, and
// the caption with its count.

#include "Controls/DDUI/DDUIButton.h"
#include "Controls/DDUI/DDUIImageList.h"

#include <cstddef>
#include <functional>
#include <string>

namespace tarvo::app {

enum TPage { pgHome = 0, pgConverting = 1, pgFile = 2 };

// A tab caption: the base, then " (count)" when the count is above 0.
std::string TabCaption(const std::string &base, std::size_t count);

// The icon of each tab (0 Home ... 5 File selected) when a page is selected.
struct TTabIcons {
  int Home, Converting, File;
};
TTabIcons TabIcons(int selectedPage);

class TMainTabs {
public:
  // Builds the tabs on parent from the skins in skinDir; a click on a tab reports its page.
  TMainTabs(ddui::TDduiControl *parent, const std::string &skinDir,
            std::function<void(int page)> onSelect);

  ddui::TDDUIButton *BtnTabHome = nullptr;
  ddui::TDDUIButton *BtnTabConvert = nullptr;
  ddui::TDDUIButton *BtnTabFile = nullptr;
  ddui::TDDUIButton *Button(int page) const;
  const ddui::TDDUIImageList &Icons() const { return imgtab_; }

  // The tabs at their designed places, moved left as far as needed to end before right.
  void Place(int right);

  // Shows the page's tab as selected, with the icons of that selection; reports nothing.
  void ShowSelected(int page);
  // Fonts from the window font, hints from the language.
  void Translate(const ddui::TDduiFont &windowFont);

private:
  ddui::TDDUIButton *makeTab(ddui::TDduiControl *parent, const char *name, int left, int page);

  ddui::TDDUIImageList imgtab_;
  ddui::TPngImage strip_;
  std::function<void(int page)> onSelect_;
};

} // namespace tarvo::app
