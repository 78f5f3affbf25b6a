/*
 * Implements a skinned combo box: a caption with a drop button and an optional extra button, an
 * inner editor for typed text, and a drop-down list form of entries. The box owns its entries;
 * current_ is the chosen entry and hot_ the highlighted one in the open list, and the list's rows
 * read both, together with firstShown_. DropDown creates the popup once, scrolls the current entry
 * into view and places the list below or above the box; CloseUp hides it and forgets the marks.
 * Picture strips are cut into state frames when set and composed to the box's width, and DrawTo
 * picks frames and colours by state.
 */
#include "DDUICombobox.h"
#include "DDUIComboList.h"
#include "DDUIForm.h"
#include "DDUISkin.h"

#include "platform/Application.h"

#include <algorithm>
#include <utility>

namespace tarvo::ddui {

namespace {

constexpr unsigned kTextFormat = platform::tfLeft | platform::tfVCenter | platform::tfSingleLine |
                                 platform::tfEndEllipsis | platform::tfNoPrefix;

// Cuts a strip into count state frames; a one-frame strip is used whole, and an empty strip gives
// no frames.
std::vector<TPngImage> CutFrames(const TPngImage &strip, int count) {
  std::vector<TPngImage> frames;
  for (int i = 0; i < count && !strip.Empty(); ++i)
    frames.push_back(count == 1 ? strip : CutStateFrame(strip, count, i));
  return frames;
}

// A frame composed three ways across to a logical width at its own density; unchanged without a
// valid split (stretched when drawn).
TPngImage AcrossTo(const TPngImage &frame, const TDduiPadding &split, int width) {
  if (!split.HorValid())
    return frame;
  return PrepareImage(frame, {split.Left, 0, split.Right, 0}, {width, LogicalSize(frame).height},
                      frame.Scale());
}

// The frame for a state, falling back to the normal one when the strip has too few.
const TPngImage *Frame(const std::vector<TPngImage> &frames, int index) {
  // For example, state 3 with a two-frame strip draws frame 0.
  if (frames.empty())
    return nullptr;
  return index < int(frames.size()) && !frames[std::size_t(index)].Empty()
             ? &frames[std::size_t(index)]
             : &frames[0];
}

} // namespace

TDDUICombobox::TDDUICombobox(TDduiControl *parent) : TDduiParentControl(parent) {
  TabStop = true;
  // The default size is 145 by 22 until PrepareBox adopts the box picture's height.
  SetBounds(0, 0, 145, 22);
}

TDDUICombobox::~TDDUICombobox() {
  // DropDown gives the top layer a CloseUp callback that captures this box; it is cleared before
  // the box goes away.
  if (TopLayer())
    TopLayer()->ClearPopupOwner(this);
}

// --- entries ---------------------------------------------------------------------------------

TDDUICboxItem *TDDUICombobox::NewItem(const std::string &caption) {
  auto *item = new TDDUICboxItem;
  item->Caption = caption;
  AddItem(item);
  return item;
}

void TDDUICombobox::AddItem(TDDUICboxItem *item) {
  // items_ holds owning pointers, and the item records its owner; an open list is re-placed to fit
  // the new count.
  item->owner_ = this;
  items_.emplace_back(item);
  RefreshList();
}

void TDDUICombobox::ClearItems() {
  CloseUp();
  // The list is closed and the marks cleared before the entries go, so current_ and hot_ never
  // point at freed items; the shown text is kept.
  current_ = hot_ = nullptr;
  firstShown_ = 0;
  items_.clear();
}

TDDUICboxItem *TDDUICombobox::Items(int index) const {
  return index >= 0 && index < Count() ? items_[std::size_t(index)].get() : nullptr;
}

// Linear search by pointer; gives -1 when no entry is current.
int TDDUICombobox::index() const {
  for (int i = 0; i < Count(); ++i)
    if (items_[std::size_t(i)].get() == current_)
      return i;
  return -1;
}

void TDDUICombobox::SetIndex(int index) {
  // -1 clears the current entry but leaves the text as it is.
  if (index == -1) {
    current_ = nullptr;
    return;
  }
  TDDUICboxItem *item = Items(index);
  // An index out of range, or the current one again, changes nothing and fires no OnChange.
  if (!item || item == current_)
    return;
  current_ = item;
  SetText(item->Caption);
  Invalidate();
  RefreshList();
  if (OnChange)
    OnChange(this, item);
}

// An open editor shows the new text too, or closing it would bring back the old one.
void TDDUICombobox::SetText(const std::string &text) {
  if (text == text_)
    return;
  text_ = text;
  if (Editing())
    edit_->SetText(text);
  Invalidate();
}

// Hidden entries are skipped; the list, scrolling and keys all count in this shown order, not in
// items_.
std::vector<TDDUICboxItem *> TDDUICombobox::ShownItems() const {
  std::vector<TDDUICboxItem *> shown;
  for (const auto &item : items_)
    if (item->Visible)
      shown.push_back(item.get());
  return shown;
}

// --- the list ----------------------------------------------------------------------------------

bool TDDUICombobox::DroppedDown() const {
  return list_ && list_->Showing();
}

void TDDUICombobox::DropDown() {
  // A second DropDown while open acts as a toggle and closes the list.
  if (DroppedDown()) {
    CloseUp();
    return;
  }
  const std::vector<TDDUICboxItem *> shown = ShownItems();
  // Nothing opens without shown entries or a top-level form.
  if (shown.empty() || !TopLayer())
    return;
  if (Editing())
    TopLayer()->SetFocusedControl(this); // a choice from the list replaces what was typed
  // The popup form is made once and tied to the top layer's window as its popup.
  if (!list_) {
    list_ = std::make_unique<TDDUIListForm>(*this);
    list_->Window().makePopupOf(TopLayer()->Window());
  }
  // The highlight starts on the current entry, and the list scrolls from the top just far enough
  // to show it; with ShowitemCount 8 and the current entry at shown index 10, the first shown
  // entry becomes 3.
  hot_ = current_;
  const auto at = std::find(shown.begin(), shown.end(), current_);
  firstShown_ = 0;
  if (at != shown.end())
    ShowHot(int(at - shown.begin()));
  // PlaceList runs before Show, so the window appears already at its place and size.
  PlaceList();
  list_->Show();
  list_->RedrawAll();
  // The top layer is given CloseUp as the way to close this popup from outside.
  TopLayer()->SetPopupOwner(this, [this] { CloseUp(); });
  Invalidate();
}

void TDDUICombobox::PlaceList() {
  // The height is rows times (row height + 2), plus both alpha bands, plus 4 pixels unskinned or 2
  // skinned; 5 rows of 20 with AlphaWidth 3 and no skin give 5*22+6+4 = 120.
  const int rows = std::min(int(ShownItems().size()), ShowitemCount);
  const int height = rows * (rowHeight_ + 2) + 2 * AlphaWidth + (ImgForm.Empty() ? 4 : 2);
  const TRect box = ComputeRect();
  const platform::Point below = TopLayer()->Window().mapToGlobal({box.left, box.bottom});
  const TRect work = platform::workArea();
  // If the list would run past the bottom of the work area, it opens above the box instead, its
  // top raised by its own height plus the box's height.
  openedAbove_ = below.y + height > work.bottom;
  const int top = openedAbove_ ? below.y - height - Height() : below.y;
  // Prepare sizes the rows and the bar first; the form's SetBounds then moves the list to screen
  // coordinates.
  list_->Prepare(Width(), height);
  list_->SetBounds(below.x, top, Width(), height);
}

void TDDUICombobox::CloseUp() {
  // The popup owner is cleared even when the list is already hidden, so no stale callback remains.
  if (TopLayer())
    TopLayer()->ClearPopupOwner(this);
  if (!DroppedDown())
    return;
  // The marks are cleared so the next drop-down starts fresh; DropDown sets hot_ again from
  // current_.
  hot_ = nullptr;
  list_->Rows()->ForgetMarks();
  list_->Hide();
  Invalidate();
}

// Only an open list is re-placed and redrawn; a closed list picks up the change at the next
// DropDown.
void TDDUICombobox::RefreshList() {
  if (DroppedDown()) {
    PlaceList();
    list_->RedrawAll();
  }
}

void TDDUICombobox::SetHotItem(TDDUICboxItem *item) {
  if (item == hot_)
    return;
  hot_ = item;
  if (DroppedDown())
    list_->Rows()->Invalidate();
}

void TDDUICombobox::ScrollList(int rows) {
  // The first shown entry is clamped to 0..(shown count - ShowitemCount); 12 shown entries with
  // ShowitemCount 8 allow 0 to 4, and a step that changes nothing returns early.
  const int last = std::max(0, int(ShownItems().size()) - ShowitemCount);
  const int first = std::clamp(firstShown_ + rows, 0, last);
  if (first == firstShown_)
    return;
  SetFirstShown(first);
  if (DroppedDown())
    list_->Rows()->Invalidate();
}

// Scrolls so that the shown entry is in view.
void TDDUICombobox::ShowHot(int shownIndex) {
  if (shownIndex < firstShown_)
    SetFirstShown(shownIndex);
  else if (shownIndex >= firstShown_ + ShowitemCount)
    SetFirstShown(shownIndex - ShowitemCount + 1);
}

void TDDUICombobox::SetFirstShown(int first) {
  // While the list is open, the bar's position follows the first shown entry.
  firstShown_ = first;
  if (DroppedDown())
    list_->Rows()->SyncBar();
}

// text_ is set directly, and the redraw comes from the Invalidate at the end. Events fire in this
// order: OnItemClick on every choice, OnChange only when the entry differs from the current one,
// then the item's own OnClick, and then the list closes.
void TDDUICombobox::ChooseItem(TDDUICboxItem *item) {
  text_ = item->Caption;
  hoveredPart_ = TPart::None;
  if (OnItemClick)
    OnItemClick(this, item);
  if (item != current_) {
    current_ = item;
    if (OnChange)
      OnChange(this, item);
  }
  if (item->OnClick)
    item->OnClick(item);
  CloseUp();
  Invalidate();
}

// The list stays open: several entries may be checked in one go.
void TDDUICombobox::ToggleCheck(TDDUICboxItem *item) {
  // OnItemCheck fires after the flag flips, so it sees the new state.
  item->Checked = !item->Checked;
  if (DroppedDown())
    list_->Rows()->Invalidate();
  if (OnItemCheck)
    OnItemCheck(this, item);
}

// --- look ----------------------------------------------------------------------------------------

void TDDUICombobox::SetImgBox(const TPngImage &strip) {
  imgBox_ = strip;
  PrepareBox();
}

void TDDUICombobox::SetImgBtn(const TPngImage &strip) {
  imgBtn_ = strip;
  // BtnStateCount is clamped to 1..4 frames, and the same count cuts the extra button's strip.
  btnFrames_ = CutFrames(strip, std::clamp(BtnStateCount, 1, 4));
  Invalidate();
}

void TDDUICombobox::SetImgExtraBtn(const TPngImage &strip) {
  extraFrames_ = CutFrames(strip, std::clamp(BtnStateCount, 1, 4));
  Invalidate();
}

void TDDUICombobox::SetImgCheck(const TPngImage &strip) {
  // Check frames are kept only when CheckStateCount is 4; any other count leaves the list empty.
  checkFrames_ = CheckStateCount == 4 ? CutFrames(strip, 4) : std::vector<TPngImage>();
  RefreshList();
}

void TDDUICombobox::SetImgitem(const TPngImage &strip) {
  imgItem_ = strip;
  itemFrames_.clear();
  // Only 1 or 2 item states are taken; other counts leave no item frames.
  if (ItemStateCount != 1 && ItemStateCount != 2)
    return;
  // Item frames are composed to the row width, which is the control width minus both alpha bands
  // and 4; a box 145 wide with AlphaWidth 3 gives 135, taken from the width at this call.
  const int width = Width() - 2 * AlphaWidth - 4;
  for (TPngImage frame : CutFrames(strip, ItemStateCount))
    itemFrames_.push_back(AcrossTo(frame, itemsplit, width));
  // The row height follows the first item frame, and without frames it keeps its earlier value.
  if (!itemFrames_.empty() && !itemFrames_[0].Empty())
    rowHeight_ = LogicalSize(itemFrames_[0]).height;
}

// The box frames composed to the control's width; the control takes their height.
void TDDUICombobox::PrepareBox() {
  boxFrames_.clear();
  // A split whose right lies left of its left leaves the box without frames.
  if (Boxsplit.Right < Boxsplit.Left)
    return;
  for (const TPngImage &frame : CutFrames(imgBox_, std::clamp(BoxStateCount, 1, 4)))
    boxFrames_.push_back(AcrossTo(frame, Boxsplit, Width()));
  if (!boxFrames_.empty() && LogicalSize(boxFrames_[0]).height != Height())
    SetBounds(Left(), Top(), Width(), LogicalSize(boxFrames_[0]).height);
  Invalidate();
}

void TDDUICombobox::Resized() {
  // Frames are rebuilt only when the width differs from the one they were composed to, so a change
  // of height alone does nothing.
  if (!imgBox_.Empty() && (boxFrames_.empty() || LogicalSize(boxFrames_[0]).width != Width()))
    PrepareBox();
}

TRect TDDUICombobox::ButtonRect() const {
  // Without button frames, the button is 16 wide and as tall as the box, right-aligned BtnOffSet +
  // 1 pixels from the edge and centred vertically; at width 145 with BtnOffSet 2 it spans x 126 to
  // 142.
  const int w = btnFrames_.empty() ? 16 : LogicalSize(btnFrames_[0]).width;
  const int h = btnFrames_.empty() ? Height() : LogicalSize(btnFrames_[0]).height;
  const int right = Width() - BtnOffSet - 1;
  return TRect::fromSize(right - w, (Height() - h) / 2, w, h);
}

TRect TDDUICombobox::ExtraButtonRect() const {
  if (!ExtraBtn || extraFrames_.empty())
    return {};
  const TSize size = LogicalSize(extraFrames_[0]);
  // The extra button sits either at the left, just past BtnOffSet, or just left of the drop button
  // with a 2-pixel gap.
  const int left = ExtraBtnLeft ? BtnOffSet + 2 : ButtonRect().left - 2 - size.width;
  return TRect::fromSize(left, (Height() - size.height) / 2, size.width, size.height);
}

TRect TDDUICombobox::TextRect() const {
  const TRect extra = ExtraButtonRect();
  const bool extraLeft = !extra.isEmpty() && ExtraBtnLeft;
  const bool extraRight = !extra.isEmpty() && !ExtraBtnLeft;
  // The caption area runs from the left edge, or from the extra button on the left, to the next
  // button on the right; right is clamped to left, so a narrow box gives an empty rect rather than
  // an inverted one.
  const int left = extraLeft ? extra.right + 2 : BtnOffSet + 6;
  const int right = (extraRight ? extra.left : ButtonRect().left) - 2;
  return {left, 0, std::max(left, right), Height()};
}

int TDDUICombobox::Glyph() const {
  // A fixed ImgIndex wins over the current entry's picture, and -1 means no glyph.
  return ImgIndex >= 0 ? ImgIndex : current_ ? current_->ImageIndex : -1;
}

int TDDUICombobox::CaptionLeft() const {
  const int left = TextRect().left;
  // When a glyph is drawn, the caption starts after it and a 4-pixel gap.
  return Imagelist && Glyph() >= 0 ? left + Imagelist->ImgWidth + 4 : left;
}

//  state                         box frame    text colour
//  disabled                      3            FontColorDisable
//  focused, pressed or dropped   2            Over when focused, else Down
//  hovered                       1            FontColorOver
//  otherwise                     0            FontColorNormal
TColor TDDUICombobox::TextColor() const {
  if (!EnabledOnTop())
    return FontColorDisable;
  if (FocusWithin())
    return FontColorOver;
  if (Pressed() || DroppedDown())
    return FontColorDown;
  return Hovered() ? FontColorOver : FontColorNormal;
}

bool TDDUICombobox::FocusWithin() const {
  // Focus in the inner editor counts as focus in the box.
  return Focused() || (Editing() && edit_->Focused());
}

//  button state                                       frame
//  the box disabled                                   3
//  pressed, or the drop button while the list shows   2
//  hovered                                            1
void TDDUICombobox::DrawButtons(TDduiSurface &surface, const TRect &r, bool enabled) {
  // The drop button also looks pressed for as long as the list is open.
  const auto state = [&](TPart part) {
    const bool pressed = pressedPart_ == part || (part == TPart::DropBtn && DroppedDown());
    return !enabled ? 3 : pressed ? 2 : hoveredPart_ == part ? 1 : 0;
  };
  if (const TPngImage *frame = Frame(extraFrames_, state(TPart::ExtraBtn)); frame && ExtraBtn)
    DrawPngAt(*frame, surface, ExtraButtonRect().translated(r.left, r.top));
  if (const TPngImage *frame = Frame(btnFrames_, state(TPart::DropBtn)))
    DrawPngAt(*frame, surface, ButtonRect().translated(r.left, r.top));
}

void TDDUICombobox::DrawTo(TDduiSurface &surface) {
  // The box frame follows the same state order as the table above TextColor.
  const TRect r = CachedRect();
  const bool enabled = EnabledOnTop();
  const int boxState = !enabled                                      ? 3
                       : FocusWithin() || Pressed() || DroppedDown() ? 2
                       : Hovered()                                   ? 1
                                                                     : 0;
  if (const TPngImage *frame = Frame(boxFrames_, boxState))
    DrawPngStretched(*frame, surface, r);
  DrawButtons(surface, r, enabled);
  const TRect text = TextRect().translated(r.left, r.top);
  // The box draws the glyph even while the editor is open.
  if (Imagelist && Glyph() >= 0)
    Imagelist->Draw(surface, text.left, r.top + (r.height() - Imagelist->ImgHeight) / 2, Glyph(),
                    enabled);
  if (Editing())
    return; // the editor draws the text
  TDduiFont font = Font;
  font.color = TextColor();
  const int left = r.left + CaptionLeft();
  // The right edge is clamped to left, so a tight box draws nothing rather than an inverted rect.
  DrawSurfaceText(surface, font, {left, r.top, std::max(left, text.right), r.bottom}, kTextFormat,
                  text_);
}

// --- inner editor --------------------------------------------------------------------------------

void TDDUICombobox::CreateEditor() {
  // The editor is created on first use, and its look copies the box's settings at that moment;
  // later changes to Font, ImgEditInput and the rest are not passed on.
  edit_ = new TDDUIEdit(this);
  edit_->Name = Name + "Edit";
  edit_->ImgInput = ImgEditInput;
  edit_->SetSelColor(EditSelColor);
  edit_->Font = Font;
  edit_->Font.color = FontColorNormal;
  edit_->OutWidth = OutWidth;
  // Each typed change is mirrored into text_ through SetText, whose equality check stops the echo
  // back into the editor from looping.
  edit_->OnChange = [this](TDduiControl *) { SetText(edit_->Text()); };
  edit_->OnKeyUp = [this](TDduiControl *, int key, TShiftState shift) {
    if (OnEditkeyUp)
      OnEditkeyUp(this, key, shift);
  };
  edit_->OnkeyPress = [this](TDduiControl *, std::string &key) {
    if (OnKeyPress)
      OnKeyPress(this, key);
  };
  // Losing focus ends editing.
  edit_->OnLostFocus = [this](TDduiControl *) { EditorLostFocus(); };
}

// The editor lies over the caption, its text where the box draws it.
void TDDUICombobox::OpenEditor() {
  if (!TopLayer())
    return;
  if (!edit_)
    CreateEditor();
  // The editor sits 2 pixels left of the caption start and 1 pixel inside the top and bottom,
  // reaching the text rect's right edge; its width never goes below 0.
  const int left = CaptionLeft() - 2;
  edit_->SetBounds(left, 1, std::max(0, TextRect().right - left), Height() - 2);
  edit_->SetText(text_);
  // All text is selected so that typing replaces it; focusing the editor moves focus off the box,
  // which FocusChanged treats as staying within the box.
  edit_->SelectAll();
  edit_->SetVisible(true);
  TopLayer()->SetFocusedControl(edit_);
  Invalidate();
}

// The focus went elsewhere: the typed text stays as the box's. When the window itself lost the
// focus, the box keeps the window's focus in the editor's place.
void TDDUICombobox::EditorLostFocus() {
  // closingEditor_ guards against re-entry while the editor is hidden and focus moves back to the
  // box; FocusChanged also reads it.
  if (closingEditor_ || !Editing())
    return;
  closingEditor_ = true;
  SetText(edit_->Text());
  edit_->SetVisible(false);
  TDDUIForm *top = TopLayer();
  if (top && (!top->FocusedControl() || top->FocusedControl() == edit_))
    top->SetFocusedControl(this);
  closingEditor_ = false;
  Invalidate();
  // The box reports its own lost focus once editing ends.
  if (OnLostFocus)
    OnLostFocus(this);
}

// --- pointer and keys ----------------------------------------------------------------------------

TDDUICombobox::TPart TDDUICombobox::PartAt(int x, int y) const {
  if (ExtraButtonRect().contains({x, y}))
    return TPart::ExtraBtn;
  return ButtonRect().contains({x, y}) ? TPart::DropBtn : TPart::None;
}

void TDDUICombobox::SetHoveredPart(TPart part, TPoint at) {
  if (part == hoveredPart_)
    return;
  // The hint needs updating only when the pointer enters or leaves the extra button.
  const bool extraHint = part == TPart::ExtraBtn || hoveredPart_ == TPart::ExtraBtn;
  hoveredPart_ = part;
  if (extraHint)
    ShowPartHint(part, at);
  Invalidate();
}

// Over the extra button its own hint shows; off it, the box's hint comes back.
void TDDUICombobox::ShowPartHint(TPart part, TPoint at) {
  if (!TopLayer())
    return;
  const std::string &hint = part == TPart::ExtraBtn ? ExtraBtnHint
                            : Showhint              ? Hint
                                                    : std::string();
  TopLayer()->ShowHintFor(this, hint, ToTopLayer(at));
}

void TDDUICombobox::MouseMove(TShiftState shift, int x, int y) {
  TDduiParentControl::MouseMove(shift, x, y);
  SetHoveredPart(PartAt(x, y), {x, y});
}

void TDDUICombobox::MouseLeave() {
  // Hover is cleared before the base class handles the leave, so any repaint shows no hovered
  // button.
  hoveredPart_ = TPart::None;
  TDduiParentControl::MouseLeave();
}

// The part is recorded before the base call, so a repaint during that call already shows the
// pressed button.
void TDDUICombobox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  const TPart part = PartAt(x, y);
  if (button == TMouseButton::Left)
    pressedPart_ = part;
  TDduiParentControl::MouseDown(button, shift, x, y);
  // The rest applies only to boxes whose text can be typed; other boxes open the list on release
  // instead.
  if (button != TMouseButton::Left || !CanInput)
    return;
  // Typing takes the box: only the drop button keeps an open list for its own toggle.
  if (part != TPart::DropBtn)
    CloseUp();
  // A press on the caption area opens the editor.
  if (part == TPart::None)
    OpenEditor();
}

void TDDUICombobox::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  // pressedPart_ is cleared before the base call, so the redraw shows the buttons released.
  const TPart pressed = std::exchange(pressedPart_, TPart::None);
  TDduiParentControl::MouseUp(button, shift, x, y);
  if (button != TMouseButton::Left)
    return;
  // Actions depend on where the release lands: the extra button fires only when released over
  // itself, the drop button anywhere inside the box, and a caption press drops the list only when
  // typing is off.
  const bool overBox = ClientRect().contains({x, y});
  switch (pressed) {
  case TPart::ExtraBtn:
    if (PartAt(x, y) == TPart::ExtraBtn && OnExtraBtnClick)
      OnExtraBtnClick(this);
    break;
  case TPart::DropBtn:
    if (!overBox)
      break;
    if (OnbtnClick)
      OnbtnClick(this);
    DropDown();
    break;
  case TPart::None:
    if (overBox && !CanInput)
      DropDown();
    break;
  }
}

// The wheel scrolls only an open list, one row per event, and reports itself handled only then.
bool TDDUICombobox::MouseWheel(int delta, TShiftState, int, int) {
  if (DroppedDown())
    ScrollList(delta > 0 ? -1 : 1);
  return DroppedDown();
}

// The target of a navigation key among count entries from position from.
int TDDUICombobox::StepTarget(int key, int from, int count) const {
  // from is -1 when no entry is marked, so keyDown from -1 gives 0 and keyUp from 0 stays at 0.
  // Page keys move by ShowitemCount, clamped to the ends, and other keys give -1, meaning not
  // handled.
  switch (key) {
  case platform::keyUp:
    return std::max(0, from - 1);
  case platform::keyDown:
    return std::min(count - 1, from + 1);
  case platform::keyPrior:
    return std::max(0, from - ShowitemCount);
  case platform::keyNext:
    return std::min(count - 1, from + ShowitemCount);
  case platform::keyHome:
    return 0;
  case platform::keyEnd:
    return count - 1;
  default:
    return -1;
  }
}

bool TDDUICombobox::MoveHighlight(int key) {
  const std::vector<TDDUICboxItem *> shown = ShownItems();
  const auto at = std::find(shown.begin(), shown.end(), hot_);
  const int from = at == shown.end() ? -1 : int(at - shown.begin());
  const int target = StepTarget(key, from, int(shown.size()));
  if (target < 0)
    return false;
  ShowHot(target);
  hot_ = nullptr; // forces the redraw even when the row stays
  SetHotItem(shown[std::size_t(target)]);
  return true;
}

bool TDDUICombobox::StepCurrent(int key) {
  const std::vector<TDDUICboxItem *> shown = ShownItems();
  const auto at = std::find(shown.begin(), shown.end(), current_);
  const int from = at == shown.end() ? -1 : int(at - shown.begin());
  const int target = StepTarget(key, from, int(shown.size()));
  if (target < 0)
    return false;
  TDDUICboxItem *item = shown[std::size_t(target)];
  // The shown index is turned back into an index in items_, as SetIndex expects, because hidden
  // entries shift positions.
  for (int i = 0; i < Count(); ++i)
    if (Items(i) == item)
      SetIndex(i);
  return true;
}

bool TDDUICombobox::KeyDown(int key, TShiftState shift) {
  // keyF1 + 3, or Alt with Up or Down, toggles the list open or closed.
  const bool alt = shift & platform::modAlt;
  const bool toggle =
      key == platform::keyF1 + 3 || (alt && (key == platform::keyDown || key == platform::keyUp));
  if (toggle) {
    DropDown();
    return true;
  }
  // With the list closed, navigation keys change the current entry directly, so OnChange fires
  // through SetIndex.
  if (!DroppedDown())
    return StepCurrent(key);
  if (key == platform::keyEscape) {
    CloseUp();
    return true;
  }
  if (key == platform::keyReturn) {
    // Return chooses the highlight only when it is enabled; otherwise it just closes the list.
    if (hot_ && hot_->Enabled)
      ChooseItem(hot_);
    else
      CloseUp();
    return true;
  }
  // Space toggles the highlighted entry's check and keeps the list open; the key is used up even
  // with no highlight.
  if (key == platform::keySpace && ShowsCheckBoxes()) {
    if (hot_ && hot_->Enabled)
      ToggleCheck(hot_);
    return true;
  }
  return MoveHighlight(key);
}

// Typing on a box whose text may be typed starts the editor with what was typed.
bool TDDUICombobox::KeyPress(const std::string &text) {
  // Returns false, so the key goes elsewhere, when typing is off or the list is open; otherwise
  // the first key both opens the editor and is typed into it.
  if (!CanInput || DroppedDown())
    return false;
  OpenEditor();
  return Editing() && edit_->KeyPress(text);
}

// The focus moving between the box and its editor stays within the box: no events.
void TDDUICombobox::FocusChanged(bool focused) {
  // Focus moving into the editor, or back out of it while it closes, counts as staying within the
  // box.
  const bool withinBox =
      closingEditor_ || (edit_ && TopLayer() && TopLayer()->FocusedControl() == edit_);
  // Any loss of focus closes the list, including a move into the editor.
  if (!focused)
    CloseUp();
  if (!withinBox && focused && OnGetFocus)
    OnGetFocus(this);
  if (!withinBox && !focused && OnLostFocus)
    OnLostFocus(this);
  Invalidate();
}

} // namespace tarvo::ddui
