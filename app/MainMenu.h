#pragma once
// The main menu behind the frame's menu button: online help, forum, home page, contact,
// settings, the language submenu and about.

#include "Controls/DDUI/DDUIPopupMenu.h"

#include <functional>
#include <string>
#include <vector>

namespace tarvo::app {

// What the entries do.
struct TMainMenuActions {
  std::function<void(const std::string &target)> OpenLink;
  std::function<void()> Settings, About;
  // A language entry was chosen (its base name).
  std::function<void(const std::string &language)> ChooseLanguage;
};

class TMainMenu {
public:
  // One language entry per base name, captioned with the language's own name from its file.
  TMainMenu(const std::string &skinDir, const std::string &resourceDir,
            const std::vector<std::string> &languages, TMainMenuActions actions);

  ddui::TDDUIPopupMenu pmsys;
  ddui::TDDUIMenuItem *pmHelp = nullptr, *pmforum = nullptr, *pmHome = nullptr,
                      *pmContact = nullptr, *pmsetting = nullptr, *pmLang = nullptr,
                      *pmAbout = nullptr;

  // Checks the entry of this language, and only that one.
  void CheckLanguage(const std::string &language);
  // Fonts from the window font; captions from the language.
  void Translate(const ddui::TDduiFont &windowFont);

private:
  struct Entry {
    ddui::TDDUIMenuItem *item;
    const char *key;
  };
  ddui::TDDUIMenuItem *add(const char *key, const char *caption, std::function<void()> action);
  void addLanguages(const std::string &resourceDir);
  void skin(const std::string &skinDir);

  TMainMenuActions actions_;
  std::vector<std::string> languages_;
  std::vector<Entry> entries_;
  ddui::TDDUIMenuItem *translateTo_ = nullptr;
};

} // namespace tarvo::app
