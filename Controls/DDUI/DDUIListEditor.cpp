/*
 * An edit box that stays hidden until Open lays it over a rectangle with the text all selected and
 * gives it the focus. Enter, Escape and losing the focus all end in Close, which open_ lets run
 * once per opening. OnClose then learns whether the text is kept.
 */
#include "DDUIListEditor.h"
#include "DDUIForm.h"
#include "DDUIImage.h"

namespace tarvo::ddui {

namespace {

constexpr std::uint32_t kFace = 0xFFFFFFFF;
constexpr std::uint32_t kRim = 0xFF2F74C0;

} // namespace

TDduiListEditor::TDduiListEditor(TDduiControl *list) : TDDUIEdit(list) {
  TabStop = false; // reached by a double click only, never by Tab
  Boxoffset = 2;
  SetVisible(false);
}

void TDduiListEditor::Open(const TRect &rect, const std::string &text) {
  SetBounds(rect.left, rect.top, rect.width(), rect.height());
  SetText(text);
  SelectAll();
  open_ = true;
  SetVisible(true);
  if (TopLayer())
    TopLayer()->SetFocusedControl(this);
}

void TDduiListEditor::Close(bool keep) {
  if (!open_)
    return;
  // Closed before hiding: hiding takes the focus away, which would close it again.
  open_ = false;
  SetVisible(false);
  if (OnClose)
    OnClose(keep);
}

void TDduiListEditor::DrawTo(TDduiSurface &surface) {
  const TRect r = CachedRect();
  // A one-pixel rim: the whole rectangle in the rim colour, then the face one pixel inside it,
  // before the edit draws its text over both.
  FillSurfaceRect(surface, r, kRim);
  FillSurfaceRect(surface, {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, kFace);
  TDDUIEdit::DrawTo(surface);
}

bool TDduiListEditor::KeyDown(int key, TShiftState shift) {
  if (key == platform::keyReturn || key == platform::keyEscape) {
    Close(key == platform::keyReturn);
    return true;
  }
  return TDDUIEdit::KeyDown(key, shift);
}

void TDduiListEditor::FocusChanged(bool focused) {
  TDDUIEdit::FocusChanged(focused);
  if (!focused)
    Close(true);
}

} // namespace tarvo::ddui
