/*
 * Builds the three page tabs on one icon list and one state strip, and keeps their selected look
 * in step. ShowSelected deselects the other tabs, gives every tab its icon from TabIcons and
 * repaints all three; a click does this first and then reports the page through onSelect_. Place
 * shifts the row left when the window is narrow, and Translate reapplies fonts and hints. The
 * constructor loads imgtab_ and strip_ before makeTab hands them to each tab.
 */
#include "app/MainTabs.h"

#include "Controls/DDUI/DDUISkin.h"
#include "i18n/Font.h"
#include "i18n/Language.h"
#include "platform/Application.h"

#include <algorithm>

namespace tarvo::app {

using namespace ddui;

namespace {

constexpr int kTabTop = 18, kTabWidth = 137, kTabHeight = 52;
constexpr int kTabLefts[3] = {259, 405, 551};
constexpr int kIconSize = 24, kIconTop = 5;

} // namespace

// For example, ("Converting", 3) gives "Converting (3)", and a count of 0 gives the base alone.
std::string TabCaption(const std::string &base, std::size_t count) {
  return count > 0 ? base + " (" + std::to_string(count) + ")" : base;
}

// Each page has an unselected and a selected icon: Home 0/1, Converting 2/3, File 4/5. Selecting
// pgConverting gives {0, 3, 4}.
TTabIcons TabIcons(int selectedPage) {
  return {selectedPage == pgHome ? 1 : 0, selectedPage == pgConverting ? 3 : 2,
          selectedPage == pgFile ? 5 : 4};
}

TMainTabs::TMainTabs(TDduiControl *parent, const std::string &skinDir,
                     std::function<void(int page)> onSelect)
    : onSelect_(std::move(onSelect)) {
  const double scale = platform::deviceScale();
  TPngImage icons;
  imgtab_.ImgWidth = imgtab_.ImgHeight = kIconSize;
  // When tab_icons does not load, imgtab_ stays empty; the strip's result is not checked at all.
  if (LoadSkin(icons, skinDir, "tab_icons", scale))
    imgtab_.Add(icons);
  LoadSkin(strip_, skinDir, "main_tab", scale);
  BtnTabHome = makeTab(parent, "BtnTabHome", kTabLefts[pgHome], pgHome);
  BtnTabConvert = makeTab(parent, "BtnTabConvert", kTabLefts[pgConverting], pgConverting);
  BtnTabFile = makeTab(parent, "BtnTabFile", kTabLefts[pgFile], pgFile);
}

TDDUIButton *TMainTabs::makeTab(TDduiControl *parent, const char *name, int left, int page) {
  auto *tab = new TDDUIButton(parent);
  tab->Name = name;
  tab->ButtonTab = true;
  // The same GroupIndex on all three tabs puts them in one group.
  tab->GroupIndex = 1;
  tab->BtnStateCount = 3;
  tab->BtnSplit = {8, 0, 129, 0};
  tab->AutoSize = false;
  tab->Imagelist = &imgtab_;
  // The icon above the caption leaves the caption the tab's whole width: long translations fit.
  tab->Layout = TGlyphLayout::tlGlphyTop;
  // Centres the icon across the tab: (137 - 24) / 2 - 2 = 54.
  tab->GraphLeftFix = (kTabWidth - kIconSize) / 2 - 2;
  // 5 - (52 - 24) / 2 = -9, which lifts the icon from the vertical centre to 5 pixels below the
  // tab's top.
  tab->GraphTopFix = kIconTop - (kTabHeight - kIconSize) / 2;
  tab->CaptionTopFix = 13;
  // White on the blue header; the selected tab is light, so its caption is dark.
  for (TDduiFont *font : {&tab->FontNormal, &tab->FontOver, &tab->FontDown, &tab->FontDisable,
                          &tab->FontSelect, &tab->FontFocus}) {
    font->bold = true;
    font->color = clWhite;
  }
  // This comes after the loop, so it overrides the white for the selected state only.
  tab->FontSelect.color = RGBColor(0x1d, 0x4f, 0x8f);
  tab->SetBounds(left, kTabTop, kTabWidth, kTabHeight);
  tab->SetImgBtn(strip_);
  // The look is updated before the owner is told, so onSelect_ already sees the page's tab
  // selected.
  tab->OnSelect = [this, page](TDduiControl *) {
    ShowSelected(page);
    if (onSelect_)
      onSelect_(page);
  };
  return tab;
}

void TMainTabs::Place(int right) {
  // For example, right 600 against the File tab's end of 551 + 137 = 688 gives a shift of 88, so
  // the lefts become 171, 317 and 463. With right at 688 or more there is no shift.
  const int shift = std::max(0, kTabLefts[pgFile] + kTabWidth - right);
  for (int page = pgHome; page <= pgFile; ++page)
    Button(page)->SetBounds(kTabLefts[page] - shift, kTabTop, kTabWidth, kTabHeight);
}

TDDUIButton *TMainTabs::Button(int page) const {
  // Any page other than pgHome or pgConverting gives the File tab.
  return page == pgHome ? BtnTabHome : page == pgConverting ? BtnTabConvert : BtnTabFile;
}

void TMainTabs::ShowSelected(int page) {
  for (int p = pgHome; p <= pgFile; ++p)
    if (p != page && Button(p)->BtnStatus() == TBtnStatus::bsSelect)
      Button(p)->SetBtnStatus(TBtnStatus::bsNormal);
  Button(page)->SetBtnStatus(TBtnStatus::bsSelect);
  const TTabIcons icons = TabIcons(page);
  BtnTabHome->Imgindex = icons.Home;
  BtnTabConvert->Imgindex = icons.Converting;
  BtnTabFile->Imgindex = icons.File;
  // All three tabs are repainted, because a change of selection can change every tab's icon.
  for (int p = pgHome; p <= pgFile; ++p)
    Button(p)->Invalidate();
}

void TMainTabs::Translate(const TDduiFont &windowFont) {
  for (int p = pgHome; p <= pgFile; ++p) {
    TDDUIButton *tab = Button(p);
    for (TDduiFont *font : {&tab->FontNormal, &tab->FontOver, &tab->FontDown, &tab->FontDisable,
                            &tab->FontSelect, &tab->FontFocus})
      i18n::CopyFont(*font, windowFont);
    // The key comes from the tab's name, for example "FrmQMXMain.BtnTabHome.hint". The current
    // hint is the fallback.
    tab->Hint = i18n::Translate("Translation", "FrmQMXMain." + tab->Name + ".hint", tab->Hint);
    tab->Invalidate();
  }
}

} // namespace tarvo::app
