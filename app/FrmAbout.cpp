/*
 * Builds the about box on a TDialog: fixed labels, two link labels that open with the desktop, and
 * an Ok button. The construction order matters. The labels start with English captions, then
 * FormCreate swaps in any configured endpoints, and TranslateAbout looks up each caption with its
 * current text as the fallback. The version text is set last, so the lookup cannot replace it.
 */
#include "app/FrmAbout.h"

#include "i18n/Language.h"
#include "model/Endpoints.h"
#include "model/ShareLinks.h"
#include "platform/Shell.h"

namespace tarvo::app {

using namespace ddui;

namespace {

// The client area; TDialog adds the shadow band around it.
constexpr int kWidth = 559, kHeight = 351;
constexpr int kLeft = 56, kValueLeft = 210, kValueWidth = 296, kRow = 20;
constexpr const char *kContributors =
    "Ilse Varrow, Tomas Kellin, Maren Oduya, Piet Sandvold, Ada Lunquist, Jonas Reimer";

} // namespace

Tfrmaboutqvx::Tfrmaboutqvx(const std::string &skinDir, const TDDUIForm *owner,
                           const std::string &versionText)
    : dialog_(skinDir, kWidth, kHeight, owner) {
  lblver = dialog_.AddLabel("lblver", kLeft, 72, 150, kRow, "Current Version:");
  lblverinfo = dialog_.AddLabel("lblverinfo", kValueLeft, 72, kValueWidth, kRow, "");
  lblemail = dialog_.AddLabel("lblemail", kLeft, 102, 150, kRow, "Support Email:");
  lblsupport = addLink("lblsupport", 102, "support@brennix.example");
  lblhome = dialog_.AddLabel("lblhome", kLeft, 132, 150, kRow, "HomePage:");
  lblweb = addLink("lblweb", 132, "www.brennix.example");
  lblthanks = dialog_.AddLabel("lblthanks", kLeft, 178, 450, kRow,
                               "Thanks for the following their controbutions");
  // Taller than one row, with word breaking, so the names wrap over several lines.
  lbl = dialog_.AddLabel("lbl", kLeft, 204, 450, 60, kContributors);
  lbl->WordBreak = true;
  // kHeight - 38 puts the button in the frame's bottom band, as in the other dialogs.
  btnok = dialog_.AddButton("btnok", 424, kHeight - 38, 82, 25, "Ok");
  btnok->Onclick = [this](TDduiControl *) { btnokClick(); };
  FormCreate();
  TranslateAbout();
  lblverinfo->SetCaption(versionText);
}

TDDUILabel *Tfrmaboutqvx::addLink(const std::string &name, int y, const std::string &caption) {
  TDDUILabel *link = dialog_.AddLabel(name, kValueLeft, y, kValueWidth, kRow, caption);
  link->Font.color = link->FontOver.color = kDialogAccentColour;
  link->FontOver.underline = link->FontDown.underline = true;
  link->SetSupportMouseOverDown(true);
  link->Cursor = platform::CursorShape::Hand;
  link->TabStop = true;
  // lblsupport is compared when the click happens, after the constructor has stored it; any other
  // link opens the web site.
  link->Onclick = [this, link](TDduiControl *) {
    link == lblsupport ? lblsupportclick() : lblwebclick();
  };
  return link;
}

void Tfrmaboutqvx::FormCreate() {
  // An empty endpoint keeps the built-in caption.
  if (const std::string support = Endpoint("supporturl"); !support.empty())
    lblsupport->SetCaption(support);
  if (const std::string site = Endpoint("website"); !site.empty())
    lblweb->SetCaption(site);
}

void Tfrmaboutqvx::TranslateAbout() {
  dialog_.SetTitle(i18n::Translate("Translation", "frmaboutqvx.caption", "About"));
  btnok->SetCaption(i18n::Translate("Translation", "frmaboutqvx.btnok.caption", btnok->Caption()));
  // The contributors' names are never translated.
  for (TDDUILabel *label : {lblver, lblverinfo, lblemail, lblsupport, lblhome, lblweb, lblthanks})
    label->SetCaption(i18n::Translate("Translation", "frmaboutqvx." + label->Name + ".caption",
                                      label->Caption()));
}

void Tfrmaboutqvx::lblsupportclick() {
  // The link is built from the caption on screen, so it follows the endpoint or translation that
  // set it.
  platform::ShellOpen(SupportMailLink(lblsupport->Caption()));
}

void Tfrmaboutqvx::lblwebclick() {
  platform::ShellOpen(WebSiteLink(lblweb->Caption()));
}

} // namespace tarvo::app
