/*
 * Shows the converted-file list of the shared AppState as a four-column report list, and lets the
 * user open, reveal or delete its entries. Refresh parses each output line into a row. PathOf
 * joins a row's folder column and name caption back into a path whenever an entry is acted on. The
 * popup menu and double-click both act on an entry, and MenuState decides before each popup which
 * menu items are enabled. Delete asks through a modal TFrmAsk, then removes rows, their Outputs
 * lines and, if chosen, the files, and finally asks the owner to recount the File tab.
 */
#include "app/FrmFile.h"

#include "Controls/DDUI/DDUIImage.h"
#include "Controls/DDUI/DDUISkin.h"
#include "app/Dialog.h"
#include "app/FrmAsk.h"
#include "app/MenuLook.h"
#include "core/SystemHelpers.h"
#include "i18n/Language.h"
#include "platform/Application.h"
#include "platform/Shell.h"

#include <algorithm>
#include <cstdio>

namespace tarvo::app {

using namespace ddui;

namespace {

constexpr TColor kOddRow = RGBColor(0xF4, 0xF7, 0xFC);
constexpr TColor kEmptyText = RGBColor(0x38, 0x38, 0x38);
constexpr int kEmptyPicture = 120;
constexpr TColor kMenuText = RGBColor(0x38, 0x38, 0x38);

struct TColumnDesign {
  const char *key, *fallback;
  int width;
  bool stretch;
};
constexpr TColumnDesign kColumns[] = {{"FileName", "File Name", 300, true},
                                      {"Duration", "Duration", 60, false},
                                      {"Size", "Size", 80, false},
                                      {"FilePath", "File Path", 370, false}};

// Swaps the lowest and third bytes and sets the top byte to 0xFF, so a colour held as 0x00BBGGRR
// reaches FillSurfaceRect as an opaque 0xFFRRGGBB.
std::uint32_t opaque(TColor c) {
  return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// Removes every space, not only those at the ends; addEntry strips them before splitting the value
// at its bar.
std::string withoutSpaces(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  return text;
}

} // namespace

TFrmFile::TFrmFile(TDduiControl *parent, AppState &state, std::string skinDir,
                   std::function<void(int)> updateTabCaption)
    : TDduiFrameControl(parent), state_(state), skinDir_(std::move(skinDir)),
      updateTabCaption_(std::move(updateTabCaption)) {
  Name = "FrmFile";
  const double scale = platform::deviceScale();
  LoadSkin(imgEmpty_, skinDir_, "list_empty", scale);
  LoadSkin(imgSelected_, skinDir_, "list_selected", scale);
  // buildList comes first because buildMenu hangs the menu on listfile, and TranslateFilePage
  // needs both the columns and the menu items to exist.
  buildList();
  buildMenu();
  TranslateFilePage();
}

void TFrmFile::buildMenu() {
  pmlist = std::make_unique<TDDUIPopupMenu>();
  DressPopupMenu(*pmlist, skinDir_, kMenuText);
  pmOpen = pmlist->AddItem("Open", [this](TDDUIMenuItem *) { Open(); });
  pmDeleteFile = pmlist->AddItem("Delete File", [this](TDDUIMenuItem *) { Delete(); });
  pmSelectAll = pmlist->AddItem("Select All", [this](TDDUIMenuItem *) { SelectAll(); });
  pmlist->AddItem("-");
  pmOpenFilePath = pmlist->AddItem("Open File Path", [this](TDDUIMenuItem *) { OpenFolder(); });
  // Runs before each showing, so the items' Enabled flags follow the selection at that moment
  // rather than at construction.
  pmlist->OnBeforPopup = [this](TTarvoPopupMenu *, bool &) { menuPopup(); };
  listfile->PopupMenu = pmlist.get();
}

void TFrmFile::menuPopup() {
  const TFileMenuState state = MenuState();
  pmOpen->Enabled = state.Open;
  pmDeleteFile->Enabled = state.DeleteFile;
  pmSelectAll->Enabled = state.SelectAll;
  pmOpenFilePath->Enabled = state.OpenFilePath;
}

void TFrmFile::buildList() {
  listfile = new TDDUIListView(this);
  listfile->Name = "listfile";
  listfile->TabStop = true;
  listfile->ViewStyle = TViewStyle::TvsReport;
  listfile->Itemheight = 24;
  listfile->HeaderHeight = 19;
  listfile->MultiSelect = true;
  listfile->SupportRightSelect = true;
  listfile->HotTrack = true;
  std::string error;
  // A missing scroll bar skin only prints the message; the list is still built and used.
  if (!LoadListScrollBar(listfile->VerScrollRes, skinDir_, platform::deviceScale(), error) ||
      !LoadListHorScrollBar(listfile->HorScrollRes, skinDir_, platform::deviceScale(), error))
    std::fprintf(stderr, "tarvo: %s\n", error.c_str());
  listfile->BorderColor = RGBColor(0xc9, 0xd3, 0xe0);
  LoadSkin(listfile->ImgHeader, skinDir_, "listview_header", platform::deviceScale());
  listfile->HeaderStateCount = 4;
  listfile->headersplit = {4, 0, 56, 0};
  listfile->Prepare();
  // The columns fill a list of this width; the file name's column takes up the page's.
  int designWidth = 2; // the border
  // With the widths above, the sum is 2 + 810 plus four header splits; Stretch on the file name
  // column lets it absorb whatever Resized adds beyond this width.
  for (const TColumnDesign &design : kColumns)
    designWidth += design.width + listfile->HeaderSplitWidth;
  listfile->SetBounds(0, 0, designWidth, listfile->Height());
  for (const TColumnDesign &design : kColumns) {
    auto *column = new TDDUILvHeadItem;
    column->Width = design.width;
    column->Stretch = design.stretch;
    listfile->AddColumn(column);
  }
  listfile->OnBeforeItemDraw = [this](TDduiSurface &canvas, int index, TDDUILvItem *item, bool &) {
    drawRow(canvas, index, item);
  };
  listfile->OnDrawBackGround = [this](TDduiSurface &canvas, const TRect &rect) {
    drawEmpty(canvas, rect);
  };
  // A double-click opens the clicked item itself, not CurrentEntry.
  listfile->OnItemDbClick = [this](TDDUIListView *, TDDUILvItem *item) { openEntry(item); };
}

void TFrmFile::TranslateFilePage() {
  const TDduiFont font = DialogFont();
  listfile->Font = font;
  listfile->HeaderFont = font;
  listfile->FontColorNormal = listfile->FontColorDown = kDialogTextColour;
  listfile->FontColorOver = kDialogAccentColour;
  // Column i takes its caption from kColumns[i], which holds because buildList added one column
  // per kColumns entry in the same order.
  for (int i = 0; i < listfile->ColumnCount(); ++i)
    listfile->Columns(i)->Caption =
        i18n::Translate("Header", kColumns[i].key, kColumns[i].fallback);
  const std::pair<TDDUIMenuItem *, const char *> items[] = {{pmOpen, "pmOpen"},
                                                            {pmDeleteFile, "pmDeleteFile"},
                                                            {pmSelectAll, "pmSelectAll"},
                                                            {pmOpenFilePath, "pmOpenFilePath"}};
  // The current caption is the fallback, so a missing translation keeps the English text given in
  // buildMenu.
  for (const auto &[item, name] : items)
    item->SetCaption(i18n::Translate("Translation", name, item->Caption()));
  listfile->Invalidate();
}

void TFrmFile::Resized() {
  listfile->SetBounds(0, 0, Width(), Height());
}

void TFrmFile::Refresh() {
  const std::vector<std::string> &lines = state_.Outputs.lines();
  // Only a change in count triggers work: an empty Outputs clears the list, and a list shorter
  // than Outputs is rebuilt from scratch between BeginUpdate and EndUpdate.
  if (lines.size() != std::size_t(listfile->Count())) {
    if (lines.empty()) {
      listfile->Clear();
    } else if (std::size_t(listfile->Count()) < lines.size()) {
      listfile->BeginUpdate();
      listfile->Clear();
      for (const std::string &line : lines)
        addEntry(line);
      listfile->EndUpdate();
    }
    listfile->Invalidate();
  }
  if (updateTabCaption_)
    updateTabCaption_(2);
}

void TFrmFile::addEntry(const std::string &line) {
  // Lines with no name, or whose file is not on disk, are skipped, so the list can hold fewer rows
  // than Outputs has lines.
  const OutputLine parts = splitOutputLine(line);
  if (parts.name.empty() || !FileExistsEx(parts.name))
    return;
  const std::string value = withoutSpaces(parts.value);
  const std::size_t bar = value.find('|');
  // The value must hold exactly one bar: "00:01:30 | 12 MB" becomes "00:01:30|12MB", giving
  // duration "00:01:30" and size "12MB"; a value with no bar or with two bars drops the line.
  if (bar == std::string::npos || value.find('|', bar + 1) != std::string::npos)
    return;
  // Without a slash, rfind gives npos and npos + 1 wraps to 0, so the whole name becomes the
  // caption and the folder column is empty.
  const std::size_t slash = parts.name.rfind('/');
  auto *entry = new TDDUILvItem;
  entry->SetCaption(parts.name.substr(slash + 1));
  entry->AddSubItem(value.substr(0, bar));
  entry->AddSubItem(value.substr(bar + 1));
  entry->AddSubItem(parts.name.substr(0, slash + 1));
  listfile->AddItem(entry);
}

TDDUILvItem *TFrmFile::CurrentEntry() const {
  if (TDDUILvItem *current = listfile->CurrentItem())
    return current;
  return listfile->Selected();
}

std::string TFrmFile::PathOf(const TDDUILvItem *entry) const {
  return AddBackslash(entry->SubItems()[2].Caption) + entry->Caption();
}

TFileMenuState TFrmFile::MenuState() const {
  const bool current = CurrentEntry() != nullptr;
  // Open, Delete File and Open File Path need a current entry; Select All only needs the list to
  // be non-empty.
  return {current, current, listfile->Count() > 0, current};
}

void TFrmFile::Open() {
  openEntry(CurrentEntry());
}

void TFrmFile::openEntry(const TDDUILvItem *entry) {
  // A null entry, or a file no longer on disk, does nothing.
  if (entry && FileExistsEx(PathOf(entry)))
    platform::ShellOpen(PathOf(entry));
}

void TFrmFile::OpenFolder() {
  const TDDUILvItem *entry = CurrentEntry();
  // Checks that the folder column exists, not the file, before asking the shell to show the file
  // in it.
  if (entry && FileExistsEx(entry->SubItems()[2].Caption))
    platform::ShowInFolder(PathOf(entry));
}

void TFrmFile::SelectAll() {
  listfile->BeginUpdate();
  for (int i = 0; i < listfile->Count(); ++i)
    listfile->Items(i)->SetSelected(true);
  listfile->EndUpdate();
}

bool TFrmFile::ask() {
  TFrmAsk dialog(skinDir_);
  // ask_ points at the stack dialog only while ShowModal runs, so AskDialog returns null at every
  // other time.
  ask_ = &dialog;
  dialog.ShowModal();
  ask_ = nullptr;
  // A cancel leaves DeleteFiles false even if the box was ticked.
  DeleteFiles = dialog.Confirmed() && dialog.DeleteFiles();
  return dialog.Confirmed();
}

void TFrmFile::Delete() {
  if (listfile->SelectedCount() == 0)
    return;
  DeleteFiles = false;
  Confirmed = ask();
  if (!Confirmed)
    return;
  // Taken before deleting: the list hands the selection on to a neighbour of a deleted row.
  std::vector<TDDUILvItem *> chosen;
  // Rows are gathered from the last to the first, so the deletions run from the bottom of the list
  // upward.
  for (int i = listfile->Count() - 1; i >= 0; --i)
    if (listfile->Items(i)->Selected())
      chosen.push_back(listfile->Items(i));
  listfile->BeginUpdate();
  for (TDDUILvItem *entry : chosen) {
    // The path is read before DeleteItem, so the entry is not touched once it leaves the list; the
    // same path then removes its line from Outputs.
    const std::string path = PathOf(entry);
    if (DeleteFiles)
      ForceDeleteFile(path);
    listfile->DeleteItem(entry);
    state_.Outputs.remove(path);
  }
  listfile->EndUpdate();
  if (updateTabCaption_)
    updateTabCaption_(2);
}

// Selected rows: the selection picture; others alternate white and a pale blue.
void TFrmFile::drawRow(TDduiSurface &canvas, int index, TDDUILvItem *item) {
  // When the selection picture did not load, selected rows get the stripes too.
  if (item->Selected() && !imgSelected_.Empty())
    DrawPngStretched(imgSelected_, canvas, item->ItemRect);
  else
    FillSurfaceRect(canvas, item->ItemRect, opaque(index % 2 ? kOddRow : clWhite));
}

void TFrmFile::drawEmpty(TDduiSurface &canvas, const TRect &rect) {
  if (listfile->Count() > 0)
    return;
  // A 600 by 400 rect has its centre at (300, 200), so the 120-pixel picture sits at (240, 100)
  // and the 20-pixel text band runs from y 300 to 320.
  const int centreX = (rect.left + rect.right) / 2, centreY = (rect.top + rect.bottom) / 2;
  const TRect picture = TRect::fromSize(
      centreX - kEmptyPicture / 2, centreY - kEmptyPicture / 2 - 40, kEmptyPicture, kEmptyPicture);
  DrawPngStretched(imgEmpty_, canvas, picture);
  TDduiFont font = DialogFont(kEmptyText);
  font.pointSize = 9;
  font.bold = true;
  DrawSurfaceText(canvas, font, {rect.left, centreY + 100, rect.right, centreY + 120},
                  platform::tfCenter | platform::tfVCenter | platform::tfSingleLine,
                  i18n::Translate("Message", "NoFiles", "No files available."));
}

} // namespace tarvo::app
