/*
 * Builds the watermark dialog for one waiting task: a 460 x 300 preview of the task's still frame
 * with the chosen picture drawn over it and outlined, and the Add, Delete, Ok and Cancel buttons
 * beneath. Until Load binds a task, painting draws nothing and Add does nothing. The paint handler
 * draws the frame and, once a picture is accepted, the mark at pos_, and it records the mark's
 * rectangle. Mouse down starts a drag only inside that rectangle, mouse move shifts pos_ within
 * the preview, and mouse up ends the drag. Add and Delete write the task's picture fields at once,
 * while Ok alone sets the watermark flag and position.
 */
#include "app/FrmWater.h"

#include "Controls/DDUI/DDUIImage.h"
#include "Controls/DDUI/DDUISkin.h"
#include "app/FrmMain.h"
#include "app/PictureImage.h"
#include "app/WatermarkPicture.h"
#include "core/SystemHelpers.h"
#include "i18n/Language.h"
#include "platform/Application.h"
#include "tasks/WatermarkBoard.h"
#include "tasks/WatermarkPlace.h"

#include <algorithm>

namespace tarvo::app {

using namespace ddui;

namespace {

constexpr int kWidth = 560, kHeight = 490;
// The preview's size also bounds the drag: the picture's top-left is clamped so the whole picture
// stays inside these 460 x 300 pixels.
constexpr int kPreviewWidth = 460, kPreviewHeight = 300;
// In the frame's bottom band, as in the other dialogs, rather than across its edge.
constexpr int kButtonTop = kHeight - 38;
// Delete puts the picture back here, the same point pos_ starts at.
constexpr TPoint kStart{5, 5};
constexpr std::uint32_t kFrameBlue = 0xFF0000FF;

// Looks up "frmwater.<control>.<property>" in the Translation section, for example
// "frmwater.BtnAdd.caption", and falls back to the given text when there is no entry.
std::string windowText(const std::string &control, const char *property,
                       const std::string &fallback) {
  return i18n::Translate("Translation", "frmwater." + control + "." + property, fallback);
}

// Every button is 100 x 25 on the shared row kButtonTop. A hint is shown only when the language
// supplies one, since the fallback hint is empty.
TDDUIStdButton *addButton(TDialog &dialog, const char *name, int x, const char *caption) {
  TDDUIStdButton *button =
      dialog.AddButton(name, x, kButtonTop, 100, 25, windowText(name, "caption", caption));
  button->Hint = windowText(name, "hint", "");
  button->Showhint = !button->Hint.empty();
  return button;
}

// A one-pixel outline of the rectangle, its right and bottom edges outside it.
void frameRect(TDduiSurface &surface, const TRect &r) {
  FillSurfaceRect(surface, {r.left, r.top, r.right, r.top + 1}, kFrameBlue);
  FillSurfaceRect(surface, {r.left, r.bottom - 1, r.right, r.bottom}, kFrameBlue);
  FillSurfaceRect(surface, {r.left, r.top, r.left + 1, r.bottom}, kFrameBlue);
  FillSurfaceRect(surface, {r.right - 1, r.top, r.right, r.bottom}, kFrameBlue);
}

} // namespace

// By default ChoosePicture takes the first file of a single-choice file dialog, or an empty path
// when the user cancels.
Tfrmwater::Tfrmwater(const std::string &skinDir, const TDDUIForm *owner, TMessageBox showMessageBox)
    : dialog_(skinDir, kWidth, kHeight, owner), showMessageBox_(std::move(showMessageBox)) {
  dialog_.SetTitle(i18n::Translate("Translation", "Frmwater.Caption", "Add Watermark Image"));
  lblhint = dialog_.AddLabel(
      "lblhint", 52, 60, 460, 45,
      i18n::Translate("Translation", "Frmwater.lblhint.Caption",
                      "Please drag the pic (smaller size for better converting speed) to the "
                      "watermark location"));
  lblhint->WordBreak = true;
  imgshot = dialog_.AddImage("imgshot", 52, 111, kPreviewWidth, kPreviewHeight);
  TPngImage placeholder;
  // The placeholder is the image's own picture. Once Load supplies a frame, the after-paint
  // handler draws that frame over it.
  LoadSkin(placeholder, skinDir, "water_placeholder", platform::deviceScale());
  imgshot->SetPicture(placeholder);
  imgshot->OnAfterDrawPaint = [this](TDDUIImage *, TDduiSurface &surface, const TRect &p, TRect &) {
    imgshotAfterDrawPaint(surface, p);
  };
  imgshot->OnMouseDown = [this](TDduiControl *, TMouseButton button, TShiftState, int x, int y) {
    if (button == TMouseButton::Left)
      imgshotMouseDown(x, y);
  };
  imgshot->OnMouseMove = [this](TDduiControl *, TShiftState shift, int x, int y) {
    imgshotMouseMove(shift, x, y);
  };
  // Releasing any mouse button ends the drag.
  imgshot->OnMouseUp = [this](TDduiControl *, TMouseButton, TShiftState, int, int) {
    dragging_ = false;
  };
  BtnAdd = addButton(dialog_, "BtnAdd", 52, "Add Image");
  BtnAdd->Onclick = [this](TDduiControl *) { BtnAddClick(); };
  btndel = addButton(dialog_, "btndel", 158, "Delete");
  btndel->Onclick = [this](TDduiControl *) { btndelClick(); };
  // Delete starts disabled, and Load then enables it if the task already has a drawable watermark.
  btndel->SetEnabled(false);
  BtnOk = addButton(dialog_, "BtnOk", 306, "Ok");
  BtnOk->Onclick = [this](TDduiControl *) { BtnOkClick(); };
  btncancel = addButton(dialog_, "btncancel", 412, "Cancel");
  btncancel->Onclick = [this](TDduiControl *) { dialog_.Close(); };
  ChoosePicture = [] {
    const std::vector<std::string> chosen =
        platform::openFileDialog("", "", WatermarkFileFilter(), false);
    return chosen.empty() ? std::string() : chosen.front();
  };
}

void Tfrmwater::Load(TTaskItem &task) {
  task_ = &task;
  frame_.SetPicture(PngOfPicture(task.Frame));
  updateDelete();
  imgshot->Invalidate();
}

void Tfrmwater::imgshotAfterDrawPaint(TDduiSurface &surface, const TRect &p) {
  if (!task_ || frame_.Empty())
    return;
  frame_.Draw(surface, p);
  // Only a picture accepted in this session is drawn. A watermark the task already had is not
  // shown, though it still enables Delete.
  if (!accepted_ || mark_.Empty())
    return;
  const int w = mark_.Picture().Width(), h = mark_.Picture().Height();
  mark_.Draw(surface, TRect::fromSize(p.left + pos_.x, p.top + pos_.y, w, h));
  // The rectangle is refreshed from pos_ on every paint, kept without p's offset, because
  // insideImage compares it with the pointer's position.
  imageRect_ = {pos_.x, pos_.y, pos_.x + w, pos_.y + h};
  // The outline starts 2 pixels above and to the left of the picture and ends at the picture's
  // right and bottom edges.
  frameRect(surface,
            {p.left + pos_.x - 2, p.top + pos_.y - 2, p.left + pos_.x + w, p.top + pos_.y + h});
}

// This is a half-open test, so while imageRect_ is all -1 no point can match and no drag can
// start.
bool Tfrmwater::insideImage(int x, int y) const {
  return x >= imageRect_.left && x < imageRect_.right && y >= imageRect_.top &&
         y < imageRect_.bottom;
}

void Tfrmwater::imgshotMouseDown(int x, int y) {
  last_ = {x, y};
  dragging_ = insideImage(x, y);
}

// The picture follows the pointer while the button is held after a press on it. A move past an
// edge stops the picture at the edge (left column 0, top row 1) and keeps the grab point, so the
// picture moves again only when the pointer comes back to where it holds it.
void Tfrmwater::imgshotMouseMove(TShiftState shift, int x, int y) {
  const bool over = dragging_ || insideImage(x, y);
  dialog_.Form().SetCursorShape(over ? platform::CursorShape::SizeAll
                                     : platform::CursorShape::Arrow);
  // The left button must still be held in shift. Otherwise the picture stays put even if the
  // release was never seen.
  if (!dragging_ || !(shift & platform::modLeftButton))
    return;
  const int w = mark_.Picture().Width(), h = mark_.Picture().Height();
  // Example: with pos_ (5,5), last_ (20,20) and a 100-wide picture, a move to (10,20) gives nx -5,
  // which clamps to 0. last_ becomes (15,20), keeping the grab point 15 pixels inside the picture.
  // A later move to (12,20) clamps to 0 again and returns with nothing changed.
  const int nx = x + pos_.x - last_.x, ny = y + pos_.y - last_.y;
  const int cx = std::clamp(nx, 0, kPreviewWidth - w), cy = std::clamp(ny, 1, kPreviewHeight - h);
  // When the clamped position is unchanged, neither last_ nor the preview is touched.
  if (cx == pos_.x && cy == pos_.y)
    return;
  pos_ = {cx, cy};
  imageRect_ = TRect::fromSize(cx, cy, w, h);
  last_ = {x - (nx - cx), y - (ny - cy)};
  imgshot->Invalidate();
}

void Tfrmwater::BtnAddClick() {
  // A cancelled choice or a missing task leaves everything as it was.
  const std::string path = ChoosePicture ? ChoosePicture() : std::string();
  if (path.empty() || !task_)
    return;
  // The task's path and picture are replaced before the checks, so they hold the new file even
  // when it fails to load or is too large. In those cases accepted_ stays false and the mark is
  // not drawn.
  accepted_ = false;
  task_->WatermarkFile = path;
  std::string error;
  task_->WatermarkPicture = LoadWatermarkPicture(path, error);
  const media::RgbaPicture &picture = task_->WatermarkPicture;
  if (picture.empty()) {
    showMessageBox_(error, i18n::Translate("Translation", "Error", "Error"), kMbOk, kIconError);
  } else if (picture.width <= kWatermarkMaxWidth && picture.height <= kWatermarkMaxHeight) {
    accepted_ = true;
    mark_.SetPicture(PngOfPicture(picture));
    // A new picture keeps the current position instead of returning to the start point.
    imageRect_ = TRect::fromSize(pos_.x, pos_.y, picture.width, picture.height);
  } else {
    showMessageBox_(
        i18n::Translate("Message", "ImgSize", "Watermark pic maximum pixels supported: 128*64."),
        i18n::Translate("Translation", "Information", "Information"), kMbOk, kIconInformation);
  }
  updateDelete();
  imgshot->Invalidate();
}

// This clears the task's watermark file and picture, hides the mark, returns the position to
// kStart and resets the rectangle to all -1, so no press can start a drag.
void Tfrmwater::btndelClick() {
  if (task_) {
    task_->WatermarkFile.clear();
    task_->WatermarkPicture = {};
  }
  accepted_ = false;
  mark_.SetPicture({});
  pos_ = kStart;
  imageRect_ = {-1, -1, -1, -1};
  updateDelete();
  imgshot->Invalidate();
}

void Tfrmwater::updateDelete() {
  btndel->SetEnabled(accepted_ || (task_ && HasDrawableWatermark(*task_)));
}

void Tfrmwater::BtnOkClick() {
  // Ok keeps the mark only when a picture was accepted in this session and its file still exists.
  // Otherwise the dialog simply closes with the task's Watermark flag and position unchanged,
  // which is also what Cancel does.
  if (task_ && accepted_ && FileExistsEx(task_->WatermarkFile)) {
    task_->Watermark = 1;
    task_->WatermarkPos = {pos_.x, pos_.y};
    // The position is not scaled to a smaller output: the user hears before converting.
    if (std::string warning = WatermarkOutsideWarning(*task_); !warning.empty())
      showMessageBox_(warning, i18n::Translate("Translation", "Warning", "Warning"), kMbOk,
                      kIconWarning);
  }
  dialog_.Close();
}

} // namespace tarvo::app
