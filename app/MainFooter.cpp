/*
 * Creates the footer's three labels on the given parent: the version in plain grey text, and two
 * blue links that underline under the pointer and when pressed, with a hand cursor and a tab stop.
 * Layout pins them to the window's bottom by how far its height differs from the 561-pixel design.
 * Translate copies the window font into every font state of each label, then sets the captions.
 */
#include "app/MainFooter.h"

#include "i18n/Font.h"
#include "i18n/Language.h"

namespace tarvo::app {

using namespace ddui;

namespace {

// Design positions in a 880 x 561 window.
constexpr int kTop = 532, kHeight = 20;
constexpr int kVersionLeft = 12, kVersionWidth = 200;
constexpr int kCheckLeft = 218, kCheckWidth = 200;
constexpr int kLikeRight = 868, kLikeWidth = 120;
constexpr int kDesignWidth = 880, kDesignHeight = 561;

const TColor kText = RGBColor(0x56, 0x66, 0x78);
const TColor kLink = RGBColor(0x2f, 0x74, 0xc0);
const TColor kLinkPressed = RGBColor(0x1d, 0x4f, 0x8f);

} // namespace

TMainFooter::TMainFooter(TDduiControl *parent) {
  lblver = new TDDUILabel(parent);
  lblver->Name = "lblver";
  lblver->Font.color = kText;
  // makeLink captures the std::function member by reference, so an action assigned after
  // construction is the one a click calls. The footer object must therefore outlive the labels'
  // clicks.
  lblcheckver = makeLink(parent, "lblcheckver", OnCheckVersionClick);
  lbllike = makeLink(parent, "lbllike", OnLikeClick);
  lbllike->Alignment = TAlignment::taRightJustify;
}

TDDUILabel *TMainFooter::makeLink(TDduiControl *parent, const char *name,
                                  std::function<void()> &action) {
  auto *link = new TDDUILabel(parent);
  link->Name = name;
  link->Font.color = link->FontOver.color = kLink;
  link->FontOver.underline = link->FontDown.underline = true;
  link->FontDown.color = kLinkPressed;
  link->SetSupportMouseOverDown(true);
  link->Cursor = platform::CursorShape::Hand;
  link->TabStop = true;
  link->Onclick = [&action](TDduiControl *) {
    if (action)
      action();
  };
  return link;
}

void TMainFooter::Layout(int windowWidth, int windowHeight) {
  // Example: a window 661 pixels high gives top = 532 + 100 = 632.
  const int top = kTop + windowHeight - kDesignHeight;
  lblver->SetBounds(kVersionLeft, top, kVersionWidth, kHeight);
  lblcheckver->SetBounds(kCheckLeft, top, kCheckWidth, kHeight);
  // "Like It" keeps 12 pixels from the right edge. In a window 1000 wide its left is 1000 - 12 -
  // 120 = 868.
  lbllike->SetBounds(windowWidth - (kDesignWidth - kLikeRight) - kLikeWidth, top, kLikeWidth,
                     kHeight);
}

void TMainFooter::Translate(const TDduiFont &windowFont, const std::string &versionText) {
  // All four states, the disabled one included, take the window font, so a label looks the same
  // whatever its state.
  for (TDDUILabel *label : {lblver, lblcheckver, lbllike})
    for (TDduiFont *font : {&label->Font, &label->FontOver, &label->FontDown, &label->FontDisable})
      i18n::CopyFont(*font, windowFont);
  // The translated prefix is joined directly to versionText, with no separator added here.
  lblver->SetCaption(i18n::Translate("Translation", "CurVer", "CurVer:") + versionText);
  lblcheckver->SetCaption(
      i18n::Translate("Translation", "FrmQMXMain.lblcheckver.Caption", "Check New Version"));
  lbllike->SetCaption(i18n::Translate("Translation", "FrmQMXMain.lbllike.Caption", "Like It"));
  for (TDDUILabel *label : {lblver, lblcheckver, lbllike})
    label->Invalidate();
}

} // namespace tarvo::app
