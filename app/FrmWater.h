#pragma once
// The watermark of one waiting task: a still frame of the source with the chosen picture on it,
// dragged into place. Add and Delete change the task's picture at once; the mark and its
// position are taken only by Ok.

#include "Controls/DDUI/DDUISmoothScale.h"
#include "app/Dialog.h"
#include "tasks/TaskItem.h"

#include <functional>
#include <string>
#include <vector>

namespace tarvo::app {

class Tfrmwater {
public:
  using TMessageBox =
      std::function<int(const std::string &text, const std::string &caption, int kind, int icon)>;
  Tfrmwater(const std::string &skinDir, const ddui::TDDUIForm *owner, TMessageBox showMessageBox);

  void Load(TTaskItem &task);
  void ShowModal() { dialog_.ShowModal(); }
  ddui::TDDUIForm &Form() { return dialog_.Form(); }

  // Asks for the picture file; the file dialog by default.
  std::function<std::string()> ChoosePicture;

  // A picture was accepted since the dialog opened.
  bool Accepted() const { return accepted_; }
  // Where the picture's top-left corner lies in the preview.
  ddui::TPoint Position() const { return pos_; }
  // The picture's rectangle in the preview; all -1 while none is shown.
  ddui::TRect ImageRect() const { return imageRect_; }

  ddui::TDDUILabel *lblhint;
  ddui::TDDUIImage *imgshot;
  ddui::TDDUIStdButton *BtnAdd, *btndel, *BtnOk, *btncancel;

private:
  void imgshotAfterDrawPaint(ddui::TDduiSurface &surface, const ddui::TRect &p);
  void imgshotMouseDown(int x, int y);
  void imgshotMouseMove(ddui::TShiftState shift, int x, int y);
  void BtnAddClick();
  void btndelClick();
  void BtnOkClick();
  bool insideImage(int x, int y) const;
  // Delete is offered while there is a picture to delete: one shown, or the task's own.
  void updateDelete();

  TDialog dialog_;
  TMessageBox showMessageBox_;
  TTaskItem *task_ = nullptr;
  ddui::TDduiSmoothPicture frame_, mark_;
  bool accepted_ = false;
  bool dragging_ = false;
  ddui::TPoint pos_{5, 5};
  ddui::TPoint last_{0, 0};
  ddui::TRect imageRect_{-1, -1, -1, -1};
};

} // namespace tarvo::app
