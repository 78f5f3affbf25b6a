/*
 * Builds the popup behind the menu button and keeps it in step with the language. Each fixed entry
 * goes through add, which records its translation key so Translate can caption it again later. The
 * language submenu holds one radio item per base name, and each item's Tag indexes languages_.
 * Clicks are forwarded to the TMainMenuActions callbacks, and link entries fix their address when
 * the menu is built. CheckLanguage and Translate can be called again after every language change.
 */
#include "app/MainMenu.h"

#include "app/MenuLook.h"
#include "i18n/Font.h"
#include "i18n/Language.h"
#include "model/Endpoints.h"
#include "platform/Application.h"
#include "platform/Input.h"

namespace tarvo::app {

using namespace ddui;

namespace {

const TColor kMenuText = RGBColor(56, 56, 56);
constexpr int kLanguageGroup = 1;

} // namespace

TMainMenu::TMainMenu(const std::string &skinDir, const std::string &resourceDir,
                     const std::vector<std::string> &languages, TMainMenuActions actions)
    : actions_(std::move(actions)), languages_(languages) {
  skin(skinDir);
  // Each link entry gets a handler that holds its own copy of target, so the address is the one
  // the endpoint gave at construction.
  const auto link = [this](std::string target) {
    return [this, target] { actions_.OpenLink(target); };
  };
  pmHelp = add("pmHelp", "Help Online", link(Endpoint("helpurl")));
  pmHelp->SetShortCut({platform::keyF1, 0});
  pmforum = add("pmforum", "Forum", link(ForumEndpoint()));
  pmHome = add("pmHome", "Home Page", link(Endpoint("homepage")));
  pmContact = add("pmContact", "Contact us", link(Endpoint("contacturl")));
  // Separators get no action, so add leaves OnClick unset. They are still in entries_, so
  // Translate also looks up their keys, with "-" as the fallback.
  add("N1", "-", {});
  pmsetting = add("pmSetting", "Settings", [this] { actions_.Settings(); });
  add("N2", "-", {});
  pmLang = add("pmLang", "Languages", {});
  // The language items come before "Translate to..", which is also a child of pmLang but not a
  // radio item.
  addLanguages(resourceDir);
  // translateTo_ stays out of entries_ because its caption comes from the "Message" section rather
  // than "Translation".
  translateTo_ = pmLang->AddChild(
      "Translate to..", [link = link(TranslationEndpoint())](TDDUIMenuItem *) { link(); });
  pmAbout = add("pmAbout", "About..", [this] { actions_.About(); });
}

void TMainMenu::skin(const std::string &skinDir) {
  DressPopupMenu(pmsys, skinDir, kMenuText);
}

TDDUIMenuItem *TMainMenu::add(const char *key, const char *caption, std::function<void()> action) {
  TDDUIMenuItem *item = pmsys.AddItem(caption);
  if (action)
    item->OnClick = [action = std::move(action)](TDDUIMenuItem *) { action(); };
  entries_.push_back({item, key});
  return item;
}

void TMainMenu::addLanguages(const std::string &resourceDir) {
  for (std::size_t i = 0; i < languages_.size(); ++i) {
    TDDUIMenuItem *item = pmLang->AddChild(
        i18n::GetNativeLanguageName(resourceDir, languages_[i]), [this](TDDUIMenuItem *chosen) {
          actions_.ChooseLanguage(languages_[std::size_t(chosen->Tag)]);
        });
    // Tag is the index into languages_; the third base name, for example, gets Tag 2.
    item->Tag = std::intptr_t(i);
    item->RadioItem = item->AutoCheck = true;
    // Every language item shares one group index, so checking one radio item unchecks the others.
    item->GroupIndex = kLanguageGroup;
  }
}

void TMainMenu::CheckLanguage(const std::string &language) {
  for (int i = 0; i < pmLang->ChildCount(); ++i) {
    TDDUIMenuItem *item = pmLang->Children(i);
    // Only radio items carry an index in Tag, so this test keeps translateTo_ from indexing
    // languages_.
    if (item->RadioItem)
      item->SetChecked(languages_[std::size_t(item->Tag)] == language);
  }
}

void TMainMenu::Translate(const TDduiFont &windowFont) {
  for (TDduiFont *font : {&pmsys.FontNormal, &pmsys.FontOver, &pmsys.FontDown, &pmsys.FontDisable,
                          &pmsys.FontSelect}) {
    i18n::CopyFont(*font, windowFont);
    // The colour is set after the copy, so the menu text stays kMenuText whatever colour the
    // window font has.
    font->color = kMenuText;
  }
  for (const Entry &entry : entries_)
    entry.item->SetCaption(i18n::Translate("Translation", entry.key, entry.item->Caption()));
  translateTo_->SetCaption(i18n::Translate("Message", "TranslateTo", "Translate to.."));
}

} // namespace tarvo::app
