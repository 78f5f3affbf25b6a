#pragma once
// The question before converted files leave the list: Ok or Cancel, and a check box that also
// deletes the files from the disk.

#include "app/Dialog.h"

#include <string>

namespace tarvo::app {

class TFrmAsk {
public:
  // Centred on the screen.
  explicit TFrmAsk(const std::string &skinDir);

  void ShowModal() { dialog_.ShowModal(); }
  ddui::TDDUIForm &Form() { return dialog_.Form(); }

  // Ok was pressed; the check box's state is then the answer to deleting the files too.
  bool Confirmed() const { return confirmed_; }
  bool DeleteFiles() const { return chkdel->Checked(); }

  ddui::TDDUIImage *DDUIImage1;
  ddui::TDDUILabel *lblhint;
  ddui::TDDUICheckBox *chkdel;
  ddui::TDDUIStdButton *Btnok, *BtnCancel;

private:
  TDialog dialog_;
  bool confirmed_ = false;
};

} // namespace tarvo::app
