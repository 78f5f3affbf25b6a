/*
 * Shows a skinned popup menu whose top level and submenus each live in a fixed array of TMenuLevel
 * slots; depth_ counts the open ones, and every slot from depth_ on is closed. PopupOver gathers
 * the top-level items, opens level 0, places and shows its window, then registers callbacks with
 * the owner form so that keys and closing come back here. OpenLevel always measures before laying
 * out, because Layout needs level.Size. Each level keeps Hot, Open, Pressed and scroll state.
 * Keys, the pointer and the repeat timer all go through SetHot, ScrollLevel and Click. CloseMenu
 * clears the marks, fires OnMenuClose, then hides the windows.
 */
#include "TarvoPopupMenu.h"
#include "DDUIForm.h"
#include "DDUIMenuForm.h"
#include "DDUIMenuPlacement.h"
#include "DDUISkin.h"

#include "platform/Application.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tarvo::ddui {

namespace {

// Added to a row's width only when the item has shortcut text.
constexpr int kShortCutGap = 16; // between a caption and its shortcut

// Keeps the given order and drops hidden items, so hidden items get no row, width or keyboard
// stop.
std::vector<TDDUIMenuItem *> VisibleItems(const std::vector<TDDUIMenuItem *> &items) {
  std::vector<TDDUIMenuItem *> visible;
  for (TDDUIMenuItem *item : items)
    if (item->Visible)
      visible.push_back(item);
  return visible;
}

// Children in index order, hidden ones included; OpenLevel filters them through VisibleItems.
std::vector<TDDUIMenuItem *> ChildrenOf(const TDDUIMenuItem &item) {
  std::vector<TDDUIMenuItem *> children;
  for (int i = 0; i < item.ChildCount(); ++i)
    children.push_back(item.Children(i));
  return children;
}

// Keys and the pointer stop on commands and submenus, never on separators or disabled items.
bool Selectable(const TDDUIMenuItem *item) {
  // Null counts as not selectable, so callers can pass a level's Hot even when nothing is
  // highlighted.
  return item && !item->IsSeparator() && item->Enabled;
}

} // namespace

// The timer runs RepeatScroll; only a press on a scroll band starts it. Over and down text look
// the same as normal, the chosen font is bold, and disabled text uses a lighter colour.
TTarvoPopupMenu::TTarvoPopupMenu()
    : repeat_(std::make_unique<platform::Timer>([this] { RepeatScroll(); })) {
  FontNormal.color = 0x5E3B1D;
  FontOver = FontDown = FontNormal;
  FontSelect = FontNormal;
  FontSelect.bold = true;
  FontDisable = FontNormal;
  FontDisable.color = 0xA5968A;
}

TTarvoPopupMenu::~TTarvoPopupMenu() {
  // whoever handles the closing may be partly destroyed already: a menu going away reports nothing
  OnMenuClose = nullptr;
  // Does nothing unless showing; otherwise it detaches from the owner form and hides every open
  // window before the members go.
  CloseMenu(true);
}

// --- items -------------------------------------------------------------------------------------

TDDUIMenuItem *TTarvoPopupMenu::AddItem(std::unique_ptr<TDDUIMenuItem> item) {
  // A null item is ignored and yields nullptr.
  if (!item)
    return nullptr;
  item->Attach(this, nullptr, 0);
  items_.push_back(std::move(item));
  return items_.back().get();
}

TDDUIMenuItem *TTarvoPopupMenu::AddItem(const std::string &caption,
                                        TDDUIMenuItem::TClickEvent onClick) {
  return AddItem(std::make_unique<TDDUIMenuItem>(caption, std::move(onClick)));
}

void TTarvoPopupMenu::ClearItems() {
  // While showing, the levels hold raw pointers into these items, so the call then does nothing at
  // all.
  if (!showing_)
    items_.clear();
}

// Only open levels are searched. A level listing the item is measured again, its window is
// prepared at the new size, it is laid out and redrawn. An item shown in no open level costs
// nothing.
void TTarvoPopupMenu::ItemChanged(TDDUIMenuItem *item) {
  for (int i = 0; i < depth_; ++i) {
    TMenuLevel &level = LevelAt(i);
    if (level.IndexOf(item) < 0)
      continue;
    Measure(level);
    LevelForm(i)->Prepare(level.Size);
    Layout(level);
    Redraw(i);
  }
}

// --- measuring ---------------------------------------------------------------------------------

int TTarvoPopupMenu::ItemRowHeight(const TDDUIMenuItem &item) const {
  if (item.IsSeparator())
    return LogicalSize(ImgLine).height;
  // A negative Height on an item means the menu-wide ItemHeight.
  return item.Height >= 0 ? item.Height : ItemHeight;
}

int TTarvoPopupMenu::LeftColumn() const {
  if (ImgCheck.Empty())
    return MenuBarWidth;
  // One state's width of the check strip plus 2, e.g. 32 px across 2 states gives 18; max(1, …)
  // keeps a zero count from dividing by zero.
  return LogicalSize(ImgCheck).width / std::max(1, CheckRadioStateCount) + 2;
}

int TTarvoPopupMenu::GlyphColumn() const {
  // The image list's glyph width plus 2, or 0 without an image list.
  return ImageList ? ImageList->ImgWidth + 2 : 0;
}

int TTarvoPopupMenu::ArrowColumn() const {
  if (ImgSubArrow.Empty())
    return 0;
  // E.g. a 36 px strip in 3 states gives 14; 0 without an arrow picture.
  return LogicalSize(ImgSubArrow).width / std::max(1, SubArrowStateCount) + 2;
}

int TTarvoPopupMenu::ShortCutWidth(const TDDUIMenuItem &item) const {
  const std::string text = ShortCutText(item.ShortCut());
  return text.empty() ? 0 : MeasureSurfaceText(FontNormal, text).width + kShortCutGap;
}

TSize TTarvoPopupMenu::ScrollButtonSize() const {
  const TSize size = LogicalSize(ImgBtnUpDown);
  // ImgBtnUpDown holds six images side by side (up and down, three states each), so one button is
  // a sixth of the width.
  return {size.width / 6, size.height};
}

int TTarvoPopupMenu::BarWidth() const {
  return HaveBar ? LogicalSize(ImgBar).width : 0;
}

int TTarvoPopupMenu::ItemWidth(const TDDUIMenuItem &item) const {
  // Measured in the font the row will be drawn in: bold for the default item, the disabled font
  // for disabled items.
  const TDduiFont &font = item.Default ? FontSelect : item.Enabled ? FontNormal : FontDisable;
  // Every row keeps the arrow column, so that shortcuts line up left of the arrows.
  return LeftColumn() + GlyphColumn() + 2 * MarginText +
         MeasureSurfaceText(font, item.Caption()).width + ShortCutWidth(item) + 2 + ArrowColumn();
}

// Each row adds its height plus a 2 px gap. Separators add height but no width. E.g. five 23 px
// rows with AlphaWidth 4 give 5*25 + 8 + 4 = 137 px high, and the width is never below MinWidth.
void TTarvoPopupMenu::Measure(TMenuLevel &level) const {
  int width = 0, height = 0;
  for (const TDDUIMenuItem *item : level.Items) {
    height += ItemRowHeight(*item) + 2;
    if (!item->IsSeparator())
      width = std::max(width, ItemWidth(*item));
  }
  level.Size = {std::max(MinWidth, width + 2 * AlphaWidth + 4 + BarWidth()),
                height + 2 * AlphaWidth + 4};
  const int workHeight = platform::workArea().height();
  // Without an up/down picture, a level taller than the work area keeps its full height and does
  // not scroll.
  level.Scrolls = level.Size.height > workHeight && !ImgBtnUpDown.Empty();
  if (level.Scrolls)
    level.Size.height = workHeight - 20 + 2 * ScrollButtonSize().height;
}

// Items from the scroll offset on, one below the other, as far as they fit.
void TTarvoPopupMenu::Layout(TMenuLevel &level) const {
  const TSize button = ScrollButtonSize();
  // Rows sit inside the shadow band, a 2 px inset and the side bar; with scrolling they also start
  // below the up band and stop above the down band.
  const int left = AlphaWidth + 2 + BarWidth(), right = level.Size.width - AlphaWidth - 2;
  int y = AlphaWidth + 2 + (level.Scrolls ? button.height : 0);
  const int bottom = level.Size.height - AlphaWidth - 2 - (level.Scrolls ? button.height : 0);
  level.ShownCount = 0;
  // Every rect is cleared first, so items above the offset or past the bottom end up with empty
  // rects; ScrollLevel uses that to see when the opened item has scrolled away.
  for (TDDUIMenuItem *item : level.Items)
    item->ItemRect = {};
  for (int i = level.Offset; i < int(level.Items.size()); ++i) {
    TDDUIMenuItem &item = *level.Items[std::size_t(i)];
    const int h = ItemRowHeight(item);
    // The first row that does not fit ends the layout. ShownCount counts the rows laid out; paging
    // and ScrollIntoView depend on it.
    if (y + h > bottom)
      break;
    item.ItemRect = {left, y, right, y + h};
    y += h + 2;
    ++level.ShownCount;
  }
  // Both buttons are centred across the level. The down button is moved so that its bottom sits
  // AlphaWidth above the level's bottom edge.
  const int centre = (left + right) / 2;
  level.UpButton = {centre - button.width / 2, AlphaWidth, centre - button.width / 2 + button.width,
                    AlphaWidth + button.height};
  level.DownButton =
      level.UpButton.translated(0, level.Size.height - 2 * AlphaWidth - button.height);
}

// --- showing and closing -----------------------------------------------------------------------

TDDUIForm *TTarvoPopupMenu::OwnerForm() const {
  return AssociateForm ? AssociateForm : TDDUIForm::MainForm();
}

TDPMenuForm *TTarvoPopupMenu::LevelForm(int index) const {
  // at() throws for an index past the slots. The result is null until the level has been shown
  // once.
  return levels_.at(std::size_t(index)).Form.get();
}

void TTarvoPopupMenu::Popup(int x, int y) {
  // Nothing shows when there is neither an associate form nor a main form.
  if (TDDUIForm *owner = OwnerForm())
    PopupOver(*owner, {x, y});
}

void TTarvoPopupMenu::PopupAt(TDduiControl &control, TPoint point) {
  TDDUIForm *owner = control.TopLayer();
  if (!owner)
    return;
  // The control's point goes to top-layer coordinates, then through the owner's window to screen
  // coordinates.
  const TPoint p = control.ToTopLayer(point);
  const platform::Point screen = owner->Window().mapToGlobal({p.x, p.y});
  PopupOver(*owner, {screen.x, screen.y});
}

void TTarvoPopupMenu::PopupUnder(TDduiControl &control) {
  PopupAt(control, {0, control.Height()});
}

void TTarvoPopupMenu::PopupOver(TDDUIForm &owner, TPoint screen) {
  // A menu already showing is closed with normal = false before it reopens.
  if (showing_)
    CloseMenu(false);
  bool canShow = true;
  if (OnBeforPopup)
    OnBeforPopup(this, canShow);
  if (!canShow)
    return;
  // OnPopup fires even when the checks below then show nothing.
  if (OnPopup)
    OnPopup(this);
  // Collected after OnPopup, so items added there are shown.
  std::vector<TDDUIMenuItem *> items;
  for (const auto &item : items_)
    items.push_back(item.get());
  if (VisibleItems(items).empty() || ImgBack.Empty())
    return;
  // The level windows were made popups of the previous owner's window, so ShowLevel has to create
  // them again.
  if (owner_ != &owner)
    for (TMenuLevel &level : levels_)
      level.Form.reset(); // the windows belong to another owner's window
  owner_ = &owner;
  showing_ = true;
  rightClickFired_ = false;
  OpenLevel(0, nullptr, items);
  // Level 0 has to be opened first, because placing it needs the size that Measure gives it.
  ShowLevel(0, PlaceMenu(screen, LevelAt(0).Size, platform::workArea()));
  // The owner form can now close the menu as a normal close, pass keys to KeyDown, and ask whether
  // a right-click event fired during this showing.
  owner.SetPopupOwner(
      nullptr, [this] { CloseMenu(true); },
      [this](int key, TShiftState shift) { return KeyDown(key, shift); },
      [this] { return rightClickFired_; });
}

// Clears the marks, returns the offset to the top and sets depth_ to index + 1; OpenSubmenu closes
// any deeper levels before calling.
void TTarvoPopupMenu::OpenLevel(int index, TDDUIMenuItem *owner,
                                const std::vector<TDDUIMenuItem *> &items) {
  TMenuLevel &level = LevelAt(index);
  level.ClearMarks();
  level.Owner = owner;
  level.Items = VisibleItems(items);
  level.Offset = 0;
  Measure(level);
  Layout(level);
  depth_ = index + 1;
}

void TTarvoPopupMenu::ShowLevel(int index, TPoint topLeft) {
  TMenuLevel &level = LevelAt(index);
  // Each level's window is made once and kept, hidden, across showings unless the owner changes.
  if (!level.Form) {
    level.Form = std::make_unique<TDPMenuForm>(*this, index);
    level.Form->Window().makePopupOf(owner_->Window());
  }
  level.Form->Prepare(level.Size);
  level.Form->SetBounds(topLeft.x, topLeft.y, level.Size.width, level.Size.height);
  level.Form->Show();
  level.Form->RedrawAll();
}

// Hides the deepest window first. For example, with depth 3 and index 1, it hides 2, then 1,
// clears level 0's Open and leaves depth 1. A scroll repeat running on a closed level is stopped.
void TTarvoPopupMenu::CloseLevelsFrom(int index) {
  for (int i = depth_ - 1; i >= index; --i) {
    TMenuLevel &level = LevelAt(i);
    level.ClearMarks();
    if (level.Form)
      level.Form->Hide();
  }
  // The parent's Open is cleared only when the parent is open, so its row stops looking opened.
  if (index > 0 && index <= depth_)
    LevelAt(index - 1).Open = nullptr;
  depth_ = std::min(depth_, index);
  if (repeatLevel_ >= depth_) {
    repeat_->stop();
    repeatLevel_ = -1;
  }
}

void TTarvoPopupMenu::CloseMenu(bool normal) {
  if (!showing_)
    return;
  // Cleared first, so that a CloseMenu reached again from OnMenuClose or from the owner's callback
  // returns at once.
  showing_ = false;
  repeat_->stop();
  repeatLevel_ = -1;
  if (owner_)
    owner_->ClearPopupOwner(nullptr);
  // Marks go before the event, the windows after it, deepest first.
  for (int i = 0; i < depth_; ++i)
    LevelAt(i).ClearMarks();
  if (OnMenuClose)
    OnMenuClose(this, normal);
  CloseLevelsFrom(0);
}

void TTarvoPopupMenu::HighlightFirstItem() {
  // Stepping forward from -1 lands on the first selectable item of level 0.
  if (showing_)
    MoveHot(0, -1, 1);
}

void TTarvoPopupMenu::Redraw(int index) {
  // Closed levels and levels without a window are skipped.
  if (index < depth_ && LevelForm(index))
    LevelForm(index)->View()->Invalidate();
}

// --- submenus ----------------------------------------------------------------------------------

TPoint TTarvoPopupMenu::SubmenuPlace(int index) const {
  // The parent must already have its Open item set, because placement follows the top of that
  // item's row; for the third level, the second level's rectangle is passed as well.
  std::optional<TRect> secondLevel;
  if (index == 2)
    secondLevel = LevelForm(1)->Window().geometry();
  return PlaceSubmenu(LevelForm(index - 1)->Window().geometry(),
                      Level(index - 1).Open->ItemRect.top, Level(index).Size, AlphaWidth,
                      platform::workArea(), secondLevel);
}

void TTarvoPopupMenu::OpenSubmenu(int index, TDDUIMenuItem *item) {
  const int sub = index + 1;
  // A submenu beyond the last level slot never opens.
  if (sub >= kLevels)
    return;
  CloseLevelsFrom(sub);
  LevelAt(index).Open = item;
  OpenLevel(sub, item, ChildrenOf(*item));
  // These events fire after the new level's items have been gathered and measured, just before its
  // window shows.
  if (sub == 1 && OnSubMenuShow)
    OnSubMenuShow(this, item);
  if (sub == 2 && OnLastMenuShow)
    OnLastMenuShow(this, item);
  ShowLevel(sub, SubmenuPlace(sub));
}

void TTarvoPopupMenu::SetHot(int index, TDDUIMenuItem *item, bool openSubmenu) {
  TMenuLevel &level = LevelAt(index);
  // Moving to another item closes the submenu opened from this level.
  if (level.Open && level.Open != item)
    CloseLevelsFrom(index + 1);
  level.Hot = item;
  // Only the pointer passes openSubmenu; highlighting by key leaves submenus shut until Right or
  // Enter.
  if (openSubmenu && Selectable(item) && item->HasChildren() && level.Open != item)
    OpenSubmenu(index, item);
  Redraw(index);
}

// --- keys --------------------------------------------------------------------------------------

bool TTarvoPopupMenu::HandleShortCut(TShiftState shift, int key) {
  for (const auto &item : items_) {
    if (!item->Enabled || !item->Visible || !item->ShortCut().Matches(key, shift))
      continue;
    // The menu closes before the click handler runs, as in Click.
    CloseMenu(true);
    if (item->OnClick)
      item->OnClick(item.get());
    return true;
  }
  return false;
}

// The deepest open level with a highlighted item: a submenu opened by the pointer takes the
// keys only once the keys enter it.
int TTarvoPopupMenu::ActiveLevel() const {
  // Stops at 1, so level 0 is the answer even when nothing there is highlighted.
  for (int i = depth_ - 1; i > 0; --i)
    if (Level(i).Hot)
      return i;
  return 0;
}

void TTarvoPopupMenu::MoveHot(int index, int from, int step) {
  const TMenuLevel &level = Level(index);
  // Tries each item at most once; an empty level or one with nothing selectable leaves the
  // highlight alone, and a count of 0 never reaches the modulo.
  const int count = int(level.Items.size());
  for (int n = 1; n <= count; ++n) {
    // Wraps both ways: from 0 with step -1 in five items gives ((−1 % 5) + 5) % 5 = 4, the last
    // item.
    const int i = ((from + step * n) % count + count) % count;
    if (Selectable(level.Items[std::size_t(i)])) {
      HighlightByKey(index, level.Items[std::size_t(i)]);
      return;
    }
  }
}

// A page on or back, as many items as the level shows, stopping at the ends: the farthest item
// that can be chosen within that page.
void TTarvoPopupMenu::PageHot(int index, int from, int step) {
  const TMenuLevel &level = Level(index);
  const int count = int(level.Items.size());
  if (count == 0)
    return;
  // With nothing highlighted, paging forward starts before the first item and paging back starts
  // after the last.
  if (from < 0)
    from = step > 0 ? -1 : count;
  // E.g. from 2, step 1, ShownCount 10, count 8: the target clamps to 7, then the loop walks back
  // 7, 6, 5… to the first selectable item, never reaching from.
  const int target = std::clamp(from + step * std::max(1, level.ShownCount), 0, count - 1);
  for (int i = target; i != from; i -= step)
    if (Selectable(level.Items[std::size_t(i)])) {
      HighlightByKey(index, level.Items[std::size_t(i)]);
      return;
    }
}

void TTarvoPopupMenu::HighlightByKey(int index, TDDUIMenuItem *item) {
  // Scrolling first gives the item a laid-out rect before the highlight is drawn.
  ScrollIntoView(index, item);
  SetHot(index, item, false);
}

void TTarvoPopupMenu::ScrollIntoView(int index, const TDDUIMenuItem *item) {
  TMenuLevel &level = LevelAt(index);
  const int i = level.IndexOf(item);
  if (!level.Scrolls || i < 0)
    return;
  // Upward moves in one call by the whole difference. Downward moves one item at a time, because
  // rows differ in height, until the item is among the shown rows or the level cannot scroll
  // further.
  if (i < level.Offset)
    ScrollLevel(index, i - level.Offset);
  while (i >= level.Offset + level.ShownCount && level.CanScroll(TMenuScrollButton::Down))
    ScrollLevel(index, 1);
}

// Right or Enter on an item with a submenu: open it and highlight its first item.
void TTarvoPopupMenu::EnterSubmenu(int index) {
  TDDUIMenuItem *hot = Level(index).Hot;
  if (!Selectable(hot) || !hot->HasChildren() || index + 1 >= kLevels)
    return;
  // An already open submenu is reused. Highlighting its first item makes it the active level for
  // the next keys.
  if (Level(index).Open != hot)
    OpenSubmenu(index, hot);
  MoveHot(index + 1, -1, 1);
}

bool TTarvoPopupMenu::KeyDown(int key, TShiftState) {
  // Keys are taken only while the menu shows. From here on the result is always true, so the owner
  // never handles a key itself.
  if (!showing_)
    return false;
  const int index = ActiveLevel();
  const TMenuLevel &level = Level(index);
  const int hot = level.IndexOf(level.Hot);
  switch (key) {
  case platform::keyDown:
    // With nothing highlighted, Down starts at the first item, and Up steps back from 0, wrapping
    // to the last.
    MoveHot(index, hot < 0 ? -1 : hot, 1);
    break;
  case platform::keyUp:
    MoveHot(index, hot < 0 ? 0 : hot, -1);
    break;
  case platform::keyHome:
    MoveHot(index, -1, 1);
    break;
  case platform::keyEnd:
    // Stepping back from 0 wraps, so End lands on the last selectable item.
    MoveHot(index, 0, -1);
    break;
  case platform::keyNext:
  case platform::keyPrior:
    PageHot(index, hot, key == platform::keyNext ? 1 : -1);
    break;
  case platform::keyRight:
    EnterSubmenu(index);
    break;
  case platform::keyLeft:
    // Closes the active submenu and those below it; the parent keeps its Hot, so it takes the keys
    // again. At the top level, Left does nothing.
    if (index > 0)
      CloseLevelsFrom(index), Redraw(index - 1);
    break;
  case platform::keyF10:
  case platform::keyApps:
    CloseMenu(true); // the key that opened it
    break;
  case platform::keyEscape:
    if (index > 0)
      CloseLevelsFrom(index), Redraw(index - 1);
    else
      CloseMenu(true);
    break;
  case platform::keyReturn:
  case platform::keySpace:
    // An item with a submenu is entered rather than clicked; disabled items and separators do
    // nothing.
    if (Selectable(level.Hot) && level.Hot->HasChildren())
      EnterSubmenu(index);
    else if (Selectable(level.Hot))
      Click(level.Hot);
    break;
  default:
    break; // every key stays with the open menu
  }
  return true;
}

// --- clicking ----------------------------------------------------------------------------------

void TTarvoPopupMenu::Click(TDDUIMenuItem *item) {
  // A radio item is chosen, not toggled: clicking the checked one must not empty its group.
  if (item->AutoCheck)
    item->SetChecked(item->RadioItem || !item->Checked());
  // Unchecks the checked radio item's siblings in the same group; a group index of -1 unchecks
  // none.
  if (item->Checked() && item->RadioItem && item->GroupIndex != -1)
    for (TDDUIMenuItem *sibling : item->Siblings())
      if (sibling != item && sibling->RadioItem && sibling->GroupIndex == item->GroupIndex)
        sibling->SetChecked(false);
  // Closed before OnClick, so the handler finds the menu gone.
  CloseMenu(true);
  if (item->OnClick)
    item->OnClick(item);
}

// --- the pointer -------------------------------------------------------------------------------

TDDUIMenuItem *TTarvoPopupMenu::ItemAt(const TMenuLevel &level, TPoint p) const {
  // Separators are never hit, so pressing or hovering over one keeps the current highlight.
  for (TDDUIMenuItem *item : level.Items)
    if (!item->IsSeparator() && item->ItemRect.contains(p))
      return item;
  return nullptr;
}

TMenuScrollButton TTarvoPopupMenu::ButtonAt(const TMenuLevel &level, TPoint p) const {
  if (!level.Scrolls)
    return TMenuScrollButton::None;
  // The whole band above and below the items answers, not only the small arrow.
  if (p.y < level.UpButton.bottom)
    return TMenuScrollButton::Up;
  if (p.y >= level.DownButton.top)
    return TMenuScrollButton::Down;
  return TMenuScrollButton::None;
}

// Staying on the same item, or moving over a gap or separator, changes nothing. A new item is
// highlighted and its submenu opens.
void TTarvoPopupMenu::LevelMouseMove(int index, TPoint p) {
  if (index >= depth_)
    return;
  TMenuLevel &level = LevelAt(index);
  if (const TMenuScrollButton button = ButtonAt(level, p); button != level.HotButton) {
    level.HotButton = button;
    Redraw(index);
  }
  TDDUIMenuItem *item = ItemAt(level, p);
  // A pointer hook that returns true stops the highlight change.
  if (item && ItemMouseMove(item, p))
    return;
  if (item && item != level.Hot)
    SetHot(index, item, true);
}

void TTarvoPopupMenu::LevelMouseLeave(int index) {
  if (index >= depth_)
    return;
  TMenuLevel &level = LevelAt(index);
  level.HotButton = TMenuScrollButton::None;
  level.Hot = nullptr; // an open submenu's item keeps its look through Open
  Redraw(index);
}

// A left press on a scroll band scrolls one item at once and arms the repeat timer after the
// keyboard repeat delay. A press on an item only marks it; the click comes on release.
void TTarvoPopupMenu::LevelMouseDown(int index, TMouseButton button, TPoint p) {
  if (index >= depth_)
    return;
  TMenuLevel &level = LevelAt(index);
  if (button == TMouseButton::Left) {
    if (const TMenuScrollButton b = ButtonAt(level, p); b != TMenuScrollButton::None) {
      level.PressedButton = b;
      ScrollLevel(index, b == TMenuScrollButton::Up ? -1 : 1);
      repeatLevel_ = index;
      repeat_->start(platform::keyboardRepeatDelay());
      return;
    }
  }
  TDDUIMenuItem *item = ItemAt(level, p);
  if (!item || ItemMouseDown(item, p))
    return;
  level.Pressed = item;
  Redraw(index);
}

void TTarvoPopupMenu::LevelMouseUp(int index, TMouseButton button, TPoint p) {
  if (index >= depth_)
    return;
  TMenuLevel &level = LevelAt(index);
  if (level.PressedButton != TMenuScrollButton::None) {
    level.PressedButton = TMenuScrollButton::None;
    repeat_->stop();
    repeatLevel_ = -1;
    Redraw(index);
    return;
  }
  // Pressed is always cleared. A click needs the press and the release on the same item.
  TDDUIMenuItem *pressed = std::exchange(level.Pressed, nullptr);
  TDDUIMenuItem *item = ItemAt(level, p);
  if (!pressed || item != pressed) {
    Redraw(index);
    return;
  }
  if (button == TMouseButton::Right) {
    // Set before the event, whose handler may take the focus at once.
    const bool firedBefore = std::exchange(rightClickFired_, true);
    if (!ItemRightClick(index, item))
      rightClickFired_ = firedBefore;
    Redraw(index);
    return;
  }
  if (ItemMouseUp(item, p))
    return;
  // Disabled items and items with submenus only redraw on release.
  if (Selectable(item) && !item->HasChildren())
    Click(item);
  else
    Redraw(index);
}

void TTarvoPopupMenu::LevelMouseWheel(int delta) {
  // Only the deepest open level scrolls: a negative delta moves down one item.
  if (depth_ > 0 && Level(depth_ - 1).Scrolls)
    ScrollLevel(depth_ - 1, delta < 0 ? 1 : -1);
}

// --- scrolling ---------------------------------------------------------------------------------

void TTarvoPopupMenu::ScrollLevel(int index, int items) {
  TMenuLevel &level = LevelAt(index);
  const TMenuScrollButton direction = items < 0 ? TMenuScrollButton::Up : TMenuScrollButton::Down;
  bool moved = false;
  // One item per step, laid out again each time so CanScroll sees the new offset. Stops early at
  // either end of the range.
  for (int n = std::abs(items); n > 0 && level.CanScroll(direction); --n) {
    level.Offset += items < 0 ? -1 : 1;
    Layout(level);
    moved = true;
  }
  if (!moved)
    return;
  // When scrolling hides the row whose submenu is open, that submenu and the ones below it close.
  if (level.Open && level.Open->ItemRect.isEmpty())
    CloseLevelsFrom(index + 1);
  Redraw(index);
}

void TTarvoPopupMenu::RepeatScroll() {
  // Stops itself once the level it scrolls has closed.
  if (repeatLevel_ < 0 || repeatLevel_ >= depth_) {
    repeat_->stop();
    return;
  }
  const TMenuLevel &level = Level(repeatLevel_);
  ScrollLevel(repeatLevel_, level.PressedButton == TMenuScrollButton::Up ? -1 : 1);
  // Rearmed at the repeat rate, e.g. a rate of 30 gives 33 ms; max(1, …) keeps a zero rate from
  // dividing by zero.
  repeat_->start(int(std::lround(1000.0 / std::max(1, platform::keyboardRepeatRate()))));
}

} // namespace tarvo::ddui
