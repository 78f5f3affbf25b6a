/*
 * A single-line text box whose text is held as UTF-8, with the caret and the selection anchor kept
 * as byte offsets. Relayout rebuilds two parallel tables of caret stops, bounds_ holding the byte
 * where each stop lies and xs_ its x position, whenever the text, font or mask changes; every
 * index-to-byte conversion and every hit test goes through them. Edits funnel through
 * ReplaceSelection into TextChanged (scroll to the caret, restart the blink, repaint, OnChange);
 * caret moves go through MoveCaret into SelectionChanged, which does the same without OnChange.
 * Drawing stacks background, glyph and button, selection, text and caret in that order. Undo keeps
 * one earlier state and swaps with it.
 */
#include "DDUIEdit.h"
#include "DDUIForm.h"
#include "DDUIPopupMenu.h"
#include "DDUISkin.h"
#include "DDUIText.h"

#include "platform/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace tarvo::ddui {

namespace {

// Half the blink period: the timer flips blinkOn_ at this interval.
constexpr int kBlinkMs = 500;

constexpr int CtrlKey(char letter) {
  // Relies on the letter keys having consecutive codes from keyA: CtrlKey('C') is keyA + 2.
  return platform::keyA + (letter - 'A');
}
constexpr unsigned kTextFormat =
    platform::tfLeft | platform::tfVCenter | platform::tfSingleLine | platform::tfNoPrefix;

bool IsNumberText(const std::string &text) {
  // Any mix of digits and dots passes; an empty string passes too, since all_of holds on an empty
  // range.
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
}

std::string Repeated(const std::string &piece, int count) {
  std::string out;
  // A count of zero or less gives an empty string.
  for (int i = 0; i < count; ++i)
    out += piece;
  return out;
}

} // namespace

TDDUIEdit::TDDUIEdit(TDduiControl *parent)
    : TDduiParentControl(parent), blink_([this] {
        blinkOn_ = !blinkOn_;
        Invalidate();
      }) {
  TabStop = true;
  Cursor = platform::CursorShape::IBeam;
  SetBounds(0, 0, 100, 25);
  // Builds the one-pixel selection picture from the default colour, so a selection can be drawn
  // before any colour is set.
  SetSelColor(selColor_);
}

TDDUIEdit::~TDDUIEdit() {
  // The menu's close handler points back at the box: the menu closes while the box can answer.
  if (popupShowing_)
    PopupMenu->CloseMenu(true);
}

// --- text and selection ----------------------------------------------------------------------

void TDDUIEdit::SetText(const std::string &text) {
  // Validated before the comparison, so setting the same text again changes nothing and fires no
  // OnChange.
  const std::string valid = platform::validUtf8(text);
  if (valid == text_)
    return;
  text_ = valid;
  Relayout();
  // New text puts the caret at its end with nothing selected and scrolls back to the start.
  caret_ = anchor_ = int(text_.size());
  firstVisible_ = 0;
  TextChanged();
}

int TDDUIEdit::IndexOfByte(int byte) const {
  // A byte inside a character maps to the next stop: with bounds_ {0, 1, 3, 4}, byte 2 gives index
  // 2.
  return int(std::lower_bound(bounds_.begin(), bounds_.end(), byte) - bounds_.begin());
}

int TDDUIEdit::ByteOfIndex(int index) const {
  // Out-of-range indexes clamp to the first or last stop, so callers may pass caret - 1 at the
  // start or caret + 1 at the end.
  return bounds_[std::size_t(std::clamp(index, 0, CharCount()))];
}

int TDDUIEdit::SelStart() const {
  return IndexOfByte(SelFirst());
}

int TDDUIEdit::SelLength() const {
  return IndexOfByte(SelLast()) - IndexOfByte(SelFirst());
}

void TDDUIEdit::SetSelStart(int position) {
  caret_ = anchor_ = ByteOfIndex(position);
  SelectionChanged();
}

void TDDUIEdit::SetSelLength(int length) {
  // The length counts from the selection's current start, whichever end the caret is at; a
  // negative length selects nothing.
  const int start = SelStart();
  anchor_ = ByteOfIndex(start);
  caret_ = ByteOfIndex(start + std::max(0, length));
  SelectionChanged();
}

std::string TDDUIEdit::SelText() const {
  return text_.substr(std::size_t(SelFirst()), std::size_t(SelLast() - SelFirst()));
}

void TDDUIEdit::SetSelText(const std::string &text) {
  ReplaceSelection(text);
}

void TDDUIEdit::SelectAll() {
  anchor_ = 0;
  caret_ = int(text_.size());
  SelectionChanged();
}

void TDDUIEdit::CopyToClipboard() {
  if (!HasSelection())
    return;
  // A password never leaves the box: as many stars as characters selected.
  platform::setClipboardText(PasswordChar.empty() ? SelText() : std::string(SelLength(), '*'));
}

void TDDUIEdit::CutToClipboard() {
  CopyToClipboard();
  DeleteSelection();
}

void TDDUIEdit::PasteFromClipboard() {
  const std::string pasted = platform::validUtf8(platform::clipboardText());
  // A paste is all or nothing: under OnlyNumber one non-digit drops the whole clipboard text.
  if (pasted.empty() || (OnlyNumber && !IsNumberText(pasted)))
    return;
  RecordUndo();
  ReplaceSelection(pasted);
}

void TDDUIEdit::DeleteSelection() {
  if (!HasSelection())
    return;
  RecordUndo();
  ReplaceSelection({});
}

void TDDUIEdit::RecordUndo() {
  // Only one step is kept; each record overwrites the last.
  previous_ = {text_, caret_, anchor_};
}

void TDDUIEdit::Undo() {
  // The current state is swapped into previous_, so a second Undo restores what the first undid.
  TEditState current{text_, caret_, anchor_};
  text_ = previous_.text;
  Relayout();
  // Clamped because the restored text may be shorter than the offsets saved with it.
  caret_ = std::min(previous_.caret, int(text_.size()));
  anchor_ = std::min(previous_.anchor, int(text_.size()));
  previous_ = std::move(current);
  TextChanged();
}

void TDDUIEdit::ReplaceSelection(const std::string &insert) {
  const std::string valid = platform::validUtf8(insert);
  const int first = SelFirst();
  text_.replace(std::size_t(first), std::size_t(SelLast() - first), valid);
  // Relayout must come first: the stops changed, and the caret below is placed through them.
  Relayout();
  // A combining mark typed after a letter joins it: the caret stays on a boundary.
  caret_ = anchor_ = ByteOfIndex(IndexOfByte(first + int(valid.size())));
  TextChanged();
}

void TDDUIEdit::MoveCaret(int index, bool extend) {
  caret_ = ByteOfIndex(index);
  if (!extend)
    anchor_ = caret_;
  SelectionChanged();
}

// Caret stops for the text as shown: the text itself, or one mask per character.
void TDDUIEdit::Relayout() {
  // Remembered so DrawTo can tell when Font or PasswordChar were changed directly.
  layoutFont_ = Font;
  layoutPasswordChar_ = PasswordChar;
  const std::vector<platform::CaretStop> stops = platform::caretStops(text_, Font);
  bounds_.clear();
  xs_.clear();
  for (const platform::CaretStop &s : stops) {
    bounds_.push_back(s.byte);
    xs_.push_back(s.x);
  }
  if (PasswordChar.empty())
    return;
  const int count = CharCount();
  if (!ImgPassWord.Empty()) {
    for (int i = 0; i <= count; ++i)
      xs_[std::size_t(i)] = 2 + i * (LogicalSize(ImgPassWord).width + 2);
    return;
  }
  // A text mask is measured as the repeated mask string; the loop also stops at the last stop that
  // measurement returns.
  const auto masked = platform::caretStops(Repeated(PasswordChar, count), Font);
  for (int i = 0; i <= count && i < int(masked.size()); ++i)
    xs_[std::size_t(i)] = masked[std::size_t(i)].x;
}

void TDDUIEdit::TextChanged() {
  ScrollToCaret();
  RestartBlink();
  Invalidate();
  if (OnChange)
    OnChange(this);
}

void TDDUIEdit::SelectionChanged() {
  ScrollToCaret();
  RestartBlink();
  Invalidate();
}

// Shows the caret's character, and as much text left of it as fits.
void TDDUIEdit::ScrollToCaret() {
  const int width = TextArea().width();
  const int caret = IndexOfByte(caret_);
  firstVisible_ = std::min(firstVisible_, caret);
  // Moves the first shown stop right until the caret lies within the width, then back while the
  // tail from one stop earlier still fits. With width 50 and stops every 10 pixels, a caret at
  // stop 8 leaves stop 4 first.
  while (firstVisible_ < caret &&
         xs_[std::size_t(caret)] - xs_[std::size_t(firstVisible_)] >= width)
    ++firstVisible_;
  while (firstVisible_ > 0 && xs_.back() - xs_[std::size_t(firstVisible_ - 1)] < width)
    --firstVisible_;
  UpdateInputArea();
}

void TDDUIEdit::RestartBlink() {
  blinkOn_ = true;
  // Only a running timer is restarted; an unfocused box just marks the caret visible.
  if (blink_.isActive())
    blink_.start(kBlinkMs);
}

void TDDUIEdit::UpdateInputArea() {
  // Reported only while focused and placed in a window, so the input method's window follows the
  // caret.
  if (Focused() && TopLayer()) {
    const TRect r = ComputeRect();
    TopLayer()->Window().setInputMethodArea({CaretX(), r.top + 3, CaretX() + 1, r.bottom - 3});
  }
}

// --- geometry ----------------------------------------------------------------------------------

TRect TDDUIEdit::ButtonRect() const {
  // Empty without button frames, which TextRight and hit tests treat as no button.
  if (btnFrames_.Empty())
    return {};
  const TSize size = LogicalSize(btnFrames_[psNormal]);
  // Sits Boxoffset in from the right edge, centred vertically.
  return TRect::fromSize(Width() - Boxoffset - size.width, (Height() - size.height) / 2, size.width,
                         size.height);
}

int TDDUIEdit::TextLeft() const {
  // Text starts past the margin, and past the image list's glyph and its margin when there is an
  // image list.
  return Boxoffset + 2 + (ImageList ? ImageList->ImgWidth + MarginImgList : 0);
}

int TDDUIEdit::TextRight() const {
  return btnFrames_.Empty() ? Width() - Boxoffset - 2 : ButtonRect().left - 2;
}

TRect TDDUIEdit::TextArea() const {
  const TPoint origin = ToTopLayer({0, 0});
  const int left = origin.x + TextLeft();
  // The right edge is kept from falling left of the left one, so a narrow box yields a zero-width
  // area rather than a negative one.
  return {left, origin.y, std::max(left, origin.x + TextRight()), origin.y + Height()};
}

int TDDUIEdit::VisibleX(int index) const {
  // X relative to the first shown stop, so the text's scrolled-off part is subtracted.
  return xs_[std::size_t(index)] - xs_[std::size_t(firstVisible_)];
}

int TDDUIEdit::CaretX() const {
  const TRect area = TextArea();
  const int preeditWidth = preedit_.empty() ? 0 : MeasureSurfaceText(Font, preedit_).width;
  // Composed text pushes the caret right by its width; the result is clamped one pixel inside the
  // area's right edge.
  return std::min(area.right - 1, area.left + VisibleX(IndexOfByte(caret_)) + preeditWidth);
}

int TDDUIEdit::IndexAtX(int x) const {
  const int inText = x - TextLeft() + xs_[std::size_t(firstVisible_)];
  int best = 0;
  // Picks the nearest stop; on a tie the strict comparison keeps the lower index.
  for (int i = 0; i <= CharCount(); ++i)
    if (std::abs(xs_[std::size_t(i)] - inText) < std::abs(xs_[std::size_t(best)] - inText))
      best = i;
  return best;
}

int TDDUIEdit::CharAtX(int x) const {
  const int inText = x - TextLeft() + xs_[std::size_t(firstVisible_)];
  int index = 0;
  // The character whose left stop is at or before x; the result stays below CharCount(), and is 0
  // for empty text.
  while (index + 1 < CharCount() && xs_[std::size_t(index + 1)] <= inText)
    ++index;
  return index;
}

// The start of the next (or previous) word from a caret stop.
int TDDUIEdit::WordStep(int index, int direction) const {
  // Looks at the first byte of the character at stop i, so only an ASCII space counts as space.
  const auto isSpace = [this](int i) { return text_[std::size_t(bounds_[std::size_t(i)])] == ' '; };
  const int count = CharCount();
  // Forwards skips the rest of the word and then the spaces after it; backwards skips spaces and
  // then the word before them.
  if (direction > 0) {
    while (index < count && !isSpace(index))
      ++index;
    while (index < count && isSpace(index))
      ++index;
  } else {
    while (index > 0 && isSpace(index - 1))
      --index;
    while (index > 0 && !isSpace(index - 1))
      --index;
  }
  return index;
}

// --- drawing -------------------------------------------------------------------------------------

void TDDUIEdit::SetImgEdit(const TPngImage &strip) {
  imgEdit_ = strip;
  frames_.clear();
  pieces_.clear();
  // The strip is cut into 1 to 4 frames; any other EditStateCount is clamped into that range.
  const int count = std::clamp(EditStateCount, 1, 4);
  for (int i = 0; i < count; ++i) {
    TPngImage frame = count == 1 ? strip : CutStateFrame(strip, count, i);
    // The cut points are logical; the frame may be dense.
    const auto device = [&frame](int x) { return int(std::lround(x * frame.Scale())); };
    TPng3 pieces;
    // Three pieces only with several frames and ordered cut points; a failed split leaves them
    // empty and the whole frame is stretched instead.
    if (count > 1 && Imgx1 < ImgX2 &&
        !SplitPng3Hor(frame, device(Imgx1), device(ImgX2), 255, clNone, pieces))
      pieces = {};
    frames_.push_back(std::move(frame));
    pieces_.push_back(std::move(pieces));
  }
  // The box takes the natural height of the first frame's left piece.
  if (!pieces_.empty() && !pieces_[0].First.Empty())
    SetBounds(Left(), Top(), Width(), LogicalSize(pieces_[0].First).height);
  Invalidate();
}

void TDDUIEdit::SetImgBtn(const TPngImage &strip) {
  // The button strip holds 1 to 3 states; an empty strip removes the button.
  btnFrames_ = strip.Empty() ? TStateFrames()
                             : CutStateFrames(strip, std::clamp(BtnStateCount, 1, 3), false);
  // A button narrows the text area, so the scroll position must be checked again.
  ScrollToCaret(); // the text area changed
  Invalidate();
}

void TDDUIEdit::SetSelColor(TColor color) {
  selColor_ = color;
  selPicture_ = SolidPng(1, 1, color);
  Invalidate();
}

//  state                       frame
//  disabled (4 frames)         3
//  focused                     2
//  hovered                     1
//  otherwise, or frame missing 0
const TPngImage &TDDUIEdit::BackgroundFrame(TPng3 *&pieces) {
  int index = 0;
  if (!EnabledOnTop())
    index = 3;
  else if (Focused() || popupShowing_)
    index = 2;
  else if (Hovered())
    index = 1;
  if (index >= int(frames_.size()) || frames_[std::size_t(index)].Empty())
    index = 0;
  pieces = &pieces_[std::size_t(index)];
  return frames_[std::size_t(index)];
}

void TDDUIEdit::DrawBackground(TDduiSurface &surface, const TRect &r) {
  if (frames_.empty())
    return;
  TPng3 *pieces = nullptr;
  const TPngImage &frame = BackgroundFrame(pieces);
  // One frame, or no pieces cut, stretches the whole frame over the box.
  if (frames_.size() == 1 || pieces->First.Empty()) {
    DrawPngStretched(frame, surface, r);
    return;
  }
  // The two ends keep their natural widths and only the middle stretches.
  const int left = LogicalSize(pieces->First).width, right = LogicalSize(pieces->Last).width;
  DrawPngStretched(pieces->First, surface, {r.left, r.top, r.left + left, r.bottom});
  DrawPngStretched(pieces->Middle, surface, {r.left + left, r.top, r.right - right, r.bottom});
  DrawPngStretched(pieces->Last, surface, {r.right - right, r.top, r.right, r.bottom});
}

void TDDUIEdit::DrawSelection(TDduiSurface &surface, const TRect &area, const TRect &r) {
  if (!HasSelection())
    return;
  // With an image mask the highlight is inset 2 more pixels at top and bottom.
  const int inset = PasswordChar.empty() || ImgPassWord.Empty() ? 0 : 2;
  // Both ends are clipped to the text area, and nothing is drawn when clipping empties the span.
  const int x1 = std::max(area.left, area.left + VisibleX(IndexOfByte(SelFirst())));
  const int x2 = std::min(area.right, area.left + VisibleX(IndexOfByte(SelLast())));
  if (x1 < x2)
    DrawPngStretched(selPicture_, surface,
                     {x1, r.top + OutWidth + inset, x2, r.bottom - OutWidth - inset});
}

void TDDUIEdit::DrawText(TDduiSurface &surface, const TRect &area, const TRect &r) {
  TDduiFont font = Font;
  if (!EnabledOnTop())
    font.color = DisabledTextColor;
  const int count = CharCount();
  if (!PasswordChar.empty() && !ImgPassWord.Empty()) {
    const TSize glyph = LogicalSize(ImgPassWord);
    const int top = r.top + (r.height() - glyph.height) / 2;
    // One picture per masked character from the first shown one, stopping at the first that would
    // cross the area's right edge.
    for (int i = firstVisible_; i < count; ++i) {
      const int x = area.left + VisibleX(i);
      if (x + glyph.width > area.right)
        break;
      DrawPngAt(ImgPassWord, surface, TRect::fromSize(x, top, glyph.width, glyph.height));
    }
    return;
  }
  const int caret = IndexOfByte(caret_);
  auto shown = [&](int from, int to) {
    return PasswordChar.empty() ? text_.substr(std::size_t(ByteOfIndex(from)),
                                               std::size_t(ByteOfIndex(to) - ByteOfIndex(from)))
                                : Repeated(PasswordChar, to - from);
  };
  // While composing, the composed text sits at the caret, underlined.
  const std::string line = preedit_.empty()
                               ? shown(firstVisible_, count)
                               : shown(firstVisible_, caret) + preedit_ + shown(caret, count);
  // The ellipsis shows only when unfocused and scrolled to the start; while focused, scrolling
  // shows the hidden part instead.
  const bool ellipsis = !Focused() && firstVisible_ == 0;
  // Measured on the whole text; the hint gets the text only when it is not masked.
  textTooLong_ = xs_.back() > area.width();
  textHint_.Update(*this, PasswordChar.empty() ? text_ : std::string(), textTooLong_);
  DrawSurfaceText(surface, font, area, kTextFormat | (ellipsis ? platform::tfEndEllipsis : 0u),
                  line);
  if (!preedit_.empty()) {
    const int x = area.left + VisibleX(caret);
    const int w = MeasureSurfaceText(font, preedit_).width;
    // The underline sits at the baseline estimated from the height of "Ag" centred in the box.
    const int base = r.top + (r.height() + MeasureSurfaceText(font, "Ag").height) / 2;
    DrawPngStretched(SolidPng(1, 1, font.color), surface,
                     {x, base, std::min(area.right, x + w), base + 1});
  }
}

void TDDUIEdit::DrawCaret(TDduiSurface &surface, const TRect &area, const TRect &r) {
  // The caret needs the focus, an editable box and the visible half of the blink.
  if (!Focused() || !Editable() || !blinkOn_)
    return;
  const int x = std::max(area.left, CaretX());
  if (!ImgInput.Empty()) {
    const TSize caret = LogicalSize(ImgInput);
    DrawPngAt(
        ImgInput, surface,
        TRect::fromSize(x, r.top + (r.height() - caret.height) / 2, caret.width, caret.height));
    return;
  }
  const int h = MeasureSurfaceText(Font, "Ag").height;
  DrawPngStretched(SolidPng(1, 1, Font.color), surface,
                   TRect::fromSize(x, r.top + (r.height() - h) / 2, 1, h));
}

void TDDUIEdit::DrawGlyphAndButton(TDduiSurface &surface, const TRect &r) {
  if (ImageList && Imgindex >= 0)
    ImageList->Draw(surface, r.left + Boxoffset + MarginImgList,
                    r.top + (r.height() - ImageList->ImgHeight) / 2, Imgindex, EnabledOnTop());
  if (btnFrames_.Empty())
    return;
  // PartState picks the frame from enabled, pressed and hovered.
  const TPngImage &frame = btnFrames_[PartState(EnabledOnTop(), btnPressed_, btnHovered_)];
  DrawPngAt(frame, surface, ButtonRect().translated(r.left, r.top));
}

void TDDUIEdit::DrawTo(TDduiSurface &surface) {
  // Font and PasswordChar are public fields, so a change to them is only noticed here.
  if (!(layoutFont_ == Font) || layoutPasswordChar_ != PasswordChar)
    Relayout(); // the font or the mask was changed directly
  const TRect r = CachedRect();
  const TRect area = TextArea();
  DrawBackground(surface, r);
  DrawGlyphAndButton(surface, r);
  DrawSelection(surface, area, r);
  DrawText(surface, area, r);
  DrawCaret(surface, area, r);
}

// --- pointer -----------------------------------------------------------------------------------

void TDDUIEdit::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // The base handler marks the box pressed and fires OnMouseDown before anything else.
  TDduiParentControl::MouseDown(button, shift, x, y);
  if (button != TMouseButton::Left)
    return;
  if (ButtonRect().contains({x, y})) {
    // A press on the button neither moves the caret nor starts a selection.
    btnPressed_ = true;
    Invalidate();
    return;
  }
  selecting_ = true;
  // With Shift the anchor stays, extending the selection to the pressed point.
  MoveCaret(IndexAtX(x), shift & platform::modShift);
}

// Over the button the box shows the button's hint and the arrow; off it, its own again.
void TDDUIEdit::SetBtnHovered(bool on, TPoint at) {
  // Over the button the box shows the button's hint and the arrow; off it, its own again.
  if (on == btnHovered_)
    return;
  btnHovered_ = on;
  Invalidate();
  if (!TopLayer())
    return;
  TopLayer()->SetCursorShape(on ? platform::CursorShape::Arrow : Cursor);
  TopLayer()->ShowHintFor(this, on ? BtnHint : Showhint ? Hint : std::string(), ToTopLayer(at));
}

void TDDUIEdit::MouseLeave() {
  // Cleared without SetBtnHovered: the base handler's repaint covers it, and the pointer has left
  // anyway.
  btnHovered_ = false;
  TDduiParentControl::MouseLeave();
}

void TDDUIEdit::MouseMove(TShiftState shift, int x, int y) {
  TDduiParentControl::MouseMove(shift, x, y);
  SetBtnHovered(ButtonRect().contains({x, y}), {x, y});
  // Drag-selection runs only after a press on the text and while the left button is down.
  if (!selecting_ || !(shift & platform::modLeftButton))
    return;
  // Past the left edge the text scrolls back one character per move.
  int index = IndexAtX(x);
  // Past the left edge the text scrolls back one character per move.
  if (x < TextLeft() && firstVisible_ > 0)
    index = firstVisible_ - 1;
  // Skipped when the caret would not move, avoiding a repaint on every move.
  if (ByteOfIndex(index) != caret_)
    MoveCaret(index, true);
}

void TDDUIEdit::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == TMouseButton::Left)
    selecting_ = false;
  TDduiParentControl::MouseUp(button, shift, x, y);
  // The pressed mark is cleared in any case; OnBtnClick fires only if the release is still over
  // the button, and the popup menu is not shown.
  if (button == TMouseButton::Left && std::exchange(btnPressed_, false)) {
    Invalidate();
    if (ButtonRect().contains({x, y}) && OnBtnClick)
      OnBtnClick(this);
    return;
  }
  if (button == TMouseButton::Right && PopupMenu && PopupMenu->Count() > 0)
    ShowPopupMenu({x, y});
}

// The menu's close handler is borrowed while it shows and handed back when it closes.
void TDDUIEdit::ShowPopupMenu(TPoint p) {
  // The menu gets the box's Tag, so its handlers can tell which box opened it.
  PopupMenu->Tag = Tag;
  PopupMenu->PopupAt(*this, p);
  // If the menu did not open, no handler is installed and the look is unchanged.
  if (!PopupMenu->Showing())
    return;
  popupShowing_ = true;
  Invalidate();
  PopupMenu->OnMenuClose = [this, own = PopupMenu->OnMenuClose](TTarvoPopupMenu *menu,
                                                                bool normal) {
    // Assigning menu->OnMenuClose below destroys this lambda and its captures, so the earlier
    // handler is copied first.
    const auto chained = own; // this handler is replaced below, its captures with it
    PopupMenuClosed();
    menu->OnMenuClose = chained;
    if (chained)
      chained(menu, normal);
  };
}

void TDDUIEdit::PopupMenuClosed() {
  popupShowing_ = false;
  Invalidate();
}

void TDDUIEdit::DblClick(int, int) {
  // A double click ends any drag-selection and selects everything.
  selecting_ = false;
  SelectAll();
}

// --- keys ----------------------------------------------------------------------------------------

bool TDDUIEdit::KeyDown(int key, TShiftState shift) {
  const bool extend = shift & platform::modShift, ctrl = shift & platform::modCtrl;
  const int caret = IndexOfByte(caret_);
  switch (key) {
  case platform::keyLeft:
  case platform::keyUp:
    // Without modifiers, Left or Up collapses a selection to its start instead of moving.
    if (!extend && !ctrl && HasSelection())
      MoveCaret(IndexOfByte(SelFirst()), false);
    else
      MoveCaret(ctrl ? WordStep(caret, -1) : caret - 1, extend);
    return true;
  case platform::keyRight:
  case platform::keyDown:
    if (!extend && !ctrl && HasSelection())
      MoveCaret(IndexOfByte(SelLast()), false);
    else
      MoveCaret(ctrl ? WordStep(caret, 1) : caret + 1, extend);
    return true;
  case platform::keyHome:
    MoveCaret(0, extend);
    return true;
  case platform::keyEnd:
    MoveCaret(CharCount(), extend);
    return true;
  case platform::keyDelete:
  case platform::keyBack:
    // A read-only box still consumes the key.
    if (!Editable())
      return true;
    if (!HasSelection()) {
      // Without a selection the neighbouring character becomes a one-character selection for
      // ReplaceSelection; at either end nothing is deleted.
      const int other = key == platform::keyDelete ? caret + 1 : caret - 1;
      if (other < 0 || other > CharCount())
        return true;
      anchor_ = ByteOfIndex(other);
    }
    // Delete always records undo; Backspace records it only when it removes a selection, so plain
    // Backspace presses are not undoable.
    if (key == platform::keyDelete || HasSelection())
      RecordUndo();
    ReplaceSelection({});
    return true;
  default:
    break;
  }
  // Shortcuts need Ctrl without Alt, so Ctrl+Alt combinations fall through unhandled.
  if (!ctrl || (shift & platform::modAlt))
    return false;
  switch (key) {
  case CtrlKey('A'):
    SelectAll();
    return true;
  case CtrlKey('C'):
    CopyToClipboard();
    return true;
  case CtrlKey('X'):
    if (Editable())
      CutToClipboard();
    return true;
  case CtrlKey('V'):
    if (Editable())
      PasteFromClipboard();
    return true;
  case CtrlKey('Z'):
    if (Editable())
      Undo();
    return true;
  default:
    return false;
  }
}

bool TDDUIEdit::KeyUp(int key, TShiftState shift) {
  if (OnKeyUp)
    OnKeyUp(this, key, shift);
  // Never consumes the key: the window still sees every release.
  return false;
}

bool TDDUIEdit::AcceptsTyped(const std::string &text) const {
  return !text.empty() && Editable() && (!OnlyNumber || IsNumberText(text));
}

bool TDDUIEdit::KeyPress(const std::string &typed) {
  std::string text = typed;
  // The handler may rewrite the typed text or empty it; emptied text is refused, yet the key still
  // counts as handled.
  if (OnkeyPress)
    OnkeyPress(this, text);
  if (!AcceptsTyped(text))
    return true;
  // Undo is recorded only when typing replaces a selection; plain typing is not recorded.
  if (HasSelection())
    RecordUndo();
  // A commit ends the composition, so the composed text is not drawn again beside the committed
  // text.
  preedit_.clear();
  ReplaceSelection(text);
  return true;
}

void TDDUIEdit::InputMethodPreedit(const std::string &text) {
  const std::string composed =
      Editable() && !OnlyNumber ? platform::validUtf8(text) : std::string();
  if (composed == preedit_)
    return;
  preedit_ = composed;
  RestartBlink();
  Invalidate();
  UpdateInputArea();
}

// --- focus ---------------------------------------------------------------------------------------

void TDDUIEdit::FocusChanged(bool focused) {
  if (focused && Editable()) {
    // The input method is turned off for number-only boxes.
    if (TopLayer())
      TopLayer()->Window().setInputMethodEnabled(!OnlyNumber);
    blinkOn_ = true;
    blink_.start(kBlinkMs);
    if (OnGetFocus)
      OnGetFocus(this);
    // Taking the focus with the caret at the start and nothing selected selects all the text.
    if (caret_ == 0 && !HasSelection())
      SelectAll();
    UpdateInputArea();
  } else if (!focused) {
    blink_.stop();
    preedit_.clear();
    // The selection collapses on losing the focus, except while the popup menu shows, so its
    // commands still find the selection.
    if (Editable() && !popupShowing_)
      anchor_ = caret_;
    if (OnLostFocus)
      OnLostFocus(this);
  }
  Invalidate();
}

} // namespace tarvo::ddui
