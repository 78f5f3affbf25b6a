#pragma once
// The application's dialog window: a movable skinned frame with only a close button, centred on
// its owner, whose client area holds the controls at their design coordinates, and the makers of
// the controls in the dialogs' common look.

#include "Controls/DDUI/DDUICheckBox.h"
#include "Controls/DDUI/DDUICombobox.h"
#include "Controls/DDUI/DDUIForm.h"
#include "Controls/DDUI/DDUIImageControl.h"
#include "Controls/DDUI/DDUILabel.h"
#include "Controls/DDUI/DDUIScrollBarRes.h"
#include "Controls/DDUI/DDUIStdButton.h"

#include <memory>
#include <string>

namespace tarvo::app {

inline constexpr ddui::TColor kDialogTextColour = ddui::RGBColor(0x1d, 0x3b, 0x5e);
inline constexpr ddui::TColor kDialogAccentColour = ddui::RGBColor(0x2f, 0x74, 0xc0);
inline constexpr ddui::TColor kDialogDisabledColour = ddui::RGBColor(0x8a, 0x96, 0xa5);

// The pictures the dialogs draw with, at the screen's density.
struct TDialogSkins {
  ddui::TPngImage Frame, Logo, Close, Button, Combo, ComboButton, ComboList, ComboItem, CheckBox;
  ddui::TDDUIScrollBarRes ListBar; // the scroll bar of a long drop-down list
  // False, with the missing file in error, when a picture cannot be read.
  bool Load(const std::string &skinDir, std::string &error);
};

// The scroll bar of the program's lists and drop-down lists. False, with the missing file in
// error, when a picture cannot be read.
bool LoadListScrollBar(ddui::TDDUIScrollBarRes &bar, const std::string &skinDir, double scale,
                       std::string &error);
// The same bar lying across, under the columns of a report list.
bool LoadListHorScrollBar(ddui::TDDUIScrollBarRes &bar, const std::string &skinDir, double scale,
                          std::string &error);

class TDialog {
public:
  // A client area of width x height; centred on owner, or on the work area without one. The
  // skins come from skinDir; the main window does not start without them, so a dialog missing
  // one still works, drawn plainer (SkinError() says what is missing).
  TDialog(const std::string &skinDir, int width, int height, const ddui::TDDUIForm *owner);
  ~TDialog();
  TDialog(const TDialog &) = delete;
  TDialog &operator=(const TDialog &) = delete;

  ddui::TDDUIForm &Form() { return *form_; }
  const std::string &SkinError() const { return skinError_; }
  ddui::TDduiFrameControl *Client() const { return client_; }
  // The frame's title and the close button's hint, in the current language.
  void SetTitle(const std::string &title);

  ddui::TDDUILabel *AddLabel(const std::string &name, int x, int y, int width, int height,
                             const std::string &caption);
  ddui::TDDUICombobox *AddCombo(const std::string &name, int x, int y, int width, int height);
  ddui::TDDUIStdButton *AddButton(const std::string &name, int x, int y, int width, int height,
                                  const std::string &caption);
  ddui::TDDUICheckBox *AddCheckBox(const std::string &name, int x, int y, int width, int height,
                                   const std::string &caption);
  ddui::TDDUIImage *AddImage(const std::string &name, int x, int y, int width, int height);

  // Shows the dialog and runs until it closes.
  void ShowModal();
  void Close() { form_->Close(); }

private:
  TDialogSkins skins_;
  std::string skinError_;
  std::unique_ptr<ddui::TDDUIForm> form_;
  ddui::TDduiFrameControl *client_ = nullptr;
};

// The font of the dialogs' texts: the language's, in the given colour.
ddui::TDduiFont DialogFont(ddui::TColor colour = kDialogTextColour);

} // namespace tarvo::app
