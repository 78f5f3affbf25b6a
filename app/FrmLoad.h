#pragma once
// The import dialog: which file is being read and how far the batch has come. The import worker
// posts one step (message 2029) before each file; the dialog closes when the import ends.

#include "Controls/DDUI/DDUIAnimator.h"
#include "Controls/DDUI/DDUIForm.h"
#include "Controls/DDUI/DDUILabel.h"
#include "Controls/DDUI/DDUIStdButton.h"
#include "platform/Application.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarvo::app {

inline constexpr int kMsgLoadStep = 2029;

class TFrmLoad : public platform::MessageReceiver {
public:
  // Centred on the owner.
  TFrmLoad(const std::string &skinDir, const ddui::TDDUIForm &owner,
           std::vector<std::string> files);
  ~TFrmLoad() override;

  int Total = 0;
  int Done = 0;
  std::vector<std::string> Files;
  // Pressed Cancel: the batch stops before its next file.
  std::function<void()> OnCancel;

  ddui::TDDUILabel *lblhint = nullptr; // "Load Video Files (Done/Total)"
  ddui::TDDUILabel *lblname = nullptr; // the file being read; its full path as the hint
  ddui::TDDUIAnimator *DDUIAnimator1 = nullptr;
  ddui::TDDUIStdButton *BtnCancel = nullptr;

  // "Load Video Files (Done/Total)" in the language.
  std::string HintText() const;

  // Runs until Close; returns at once when the import already ended.
  void ShowModal();
  void Close();
  void Cancel();
  ddui::TDDUIForm &Form() { return *form_; }

private:
  void messageReceived(int number, std::intptr_t, std::intptr_t) override;
  void makeControls(const std::string &skinDir);
  void translate();
  void step();

  std::unique_ptr<ddui::TDDUIForm> form_;
  bool closed_ = false;
};

} // namespace tarvo::app
