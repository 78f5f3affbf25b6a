#pragma once

// The owner-drawn list: rows of items (with sub-items under a column header in report style) or
// tiles of icons, drawn by the list or by the application's events, with hot tracking, check
// boxes, single or multiple selection (by clicks, keys or a rubber band), in-place editing of
// captions, dragging rows to another place and scroll bars of its own. In report style the
// columns can be resized by their splits and moved by dragging their headers, and cut texts show
// as hints.
//
// The list paints into a buffer of its own size and copies it into the window surface. Pointer
// tracking repaints only the rows that changed and pushes only their rectangles; scrolling
// repaints the list alone.

#include "DDUICore.h"
#include "DDUIIconLayout.h"
#include "DDUIImageList.h"
#include "DDUIListCheckBox.h"
#include "DDUIListHeader.h"
#include "DDUIListHint.h"
#include "DDUIListHorScroll.h"
#include "DDUIListItem.h"
#include "DDUIRowDrag.h"
#include "DDUIRowPicture.h"
#include "DDUIRubberBand.h"
#include "DDUIScrollBarRes.h"
#include "DDUIStateFrames.h"

#include <functional>
#include <memory>
#include <vector>

namespace tarvo::ddui {

class TDDUIScrollBar;
class TDDUIPopupMenu;
class TDduiListEditor;

enum class TViewStyle { TvsIcon, TvsList, TvsReport };

class TDDUIListView : public TDduiParentControl {
public:
  using TItemEvent = std::function<void(TDDUIListView *sender, TDDUILvItem *item)>;
  using TItemPointerEvent = std::function<void(TDDUIListView *sender, TDduiSurface &canvas,
                                               TDDUILvItem *item, TShiftState, int x, int y)>;
  using TItemDrawEvent =
      std::function<void(TDduiSurface &canvas, int index, TDDUILvItem *item, bool &flag)>;
  using THeadEvent = std::function<void(TDDUIListView *sender, TDDUILvHeadItem *column, int index)>;
  // An edited caption about to replace the item's; the handler may change it, or refuse it by
  // clearing accept.
  using TItemEditEvent = std::function<void(TDDUIListView *sender, TDDUILvItem *item,
                                            std::string &caption, bool &accept)>;

  explicit TDDUIListView(TDduiControl *parent = nullptr);
  ~TDDUIListView() override;

  // Look.
  TColor Color = clWhite;
  bool Transparent = false;
  TColor FontColorNormal = 0x000000, FontColorOver = 0xFF0000, FontColorDown = 0x800000,
         FontColorDisable = 0x808080;
  TColor BorderColor = 0xF0CAA6; // clNone: no border
  TViewStyle ViewStyle = TViewStyle::TvsIcon;
  int Itemheight = 32;
  int ItemWidth = 32; // of a tile in icon style
  int MarginItem = 2, MarginText = 2, MarginImageList = 2, MarginCheckBox = 2;
  bool ShowCheckBox = false;
  TColor EditSelColor = RGBColor(0xb5, 0xd3, 0xf5); // the selection in the caption editor
  TColor DragColor = RGBColor(0xea, 0xf2, 0xfc);    // the rows of a drag picture
  bool HotTrack = true;
  TDDUIImageList *Imagelist = nullptr;
  TDDUIImageList *HeadImglist = nullptr;
  TDduiFont HeaderFont;
  int HeaderHeight = 22;
  int HeaderSplitWidth = 3;
  // Skins; call Prepare after changing them.
  TPngImage Imgitem, ImgHeader;
  int ItemStateCount = 2, HeaderStateCount = 4;
  // Unchecked, checked, and the two under the pointer; used only with four frames.
  TPngImage ImgCheck;
  int CheckStateCount = 4;
  TPngImage ImgSelBox; // the rubber band, stretched over it
  TDduiPadding itemsplit;
  // Where a header frame is cut across to be composed at a column's width (its ends kept,
  // the middle repeated); stretched whole when not valid.
  TDduiPadding headersplit;
  // The split right of each column: normal, pressed, hovered; the sort arrow: up, down.
  TPngImage ImgHeaderSplit, ImgHeaderArrow;
  int HeaderSplitStateCount = 4;
  TDDUIScrollBarRes VerScrollRes, HorScrollRes;
  void Prepare();

  // Behaviour.
  bool MultiSelect = false;
  bool SupportRightSelect = false;
  // The header offers resizing a column by its split and moving a column by dragging it.
  bool CanResizeColumn = false, CanDragColumn = false;
  bool CanEditItem = false; // a double click on an item's text edits its caption
  bool CanDrag = false;     // selected rows are dragged by their text to another place
  // Opened at the pointer by a right click; by the Menu key or Shift+F10 at the focus row, with
  // its first item highlighted.
  TDDUIPopupMenu *PopupMenu = nullptr;

  // Events.
  std::function<void(TDDUIListView *sender, int &left, int &top)> OnItemsDrawOffSet;
  std::function<void(TDduiSurface &canvas, const TRect &rect)> OnDrawBackGround;
  TItemDrawEvent OnBeforeItemDraw, OnItemOwnerDraw, OnAfterItemDraw;
  TItemPointerEvent OnItemMouseMove, OnItemMouseDown, OnItemMouseUP;
  TItemEvent OnItemClick, OnItemDbClick, OnItemSelectChange, OnItemDataDelete, OnItemCheck;
  THeadEvent OnHeadClickEvent, OnHeadCheckedEvent;
  std::function<void(TDduiSurface &canvas, TDDUILvHeadItem *column, int index)> OnHeadItemAfterDraw;
  TItemEditEvent OnItemEdited;
  // PopupMenu is about to open for this row (nullptr: for none).
  TItemEvent OnMenuPopup;
  std::function<void(TDDUIListView *sender)> OnDragBeging;
  // Keys reach the owner first; handled = true keeps them from the list.
  std::function<void(TDDUIListView *sender, int key, TShiftState shift, bool &handled)> OnKeyDown;
  std::function<void(TDDUIListView *sender, bool backwards)> OnTabbedIn;
  // The focused list frames its focus item; an owner that shows the focus on a part of the
  // row (a button of it) turns this off meanwhile.
  bool FocusMarkOnRow = true;

  // Items and columns.
  void AddItem(TDDUILvItem *item);
  void AddColumn(TDDUILvHeadItem *column);
  void DeleteItem(TDDUILvItem *item);
  void Clear();
  void ClearColumns();
  TDDUILvItem *Items(int index) const;
  TDDUILvHeadItem *Columns(int index) const;
  int Count() const { return int(items_.size()); }
  int ColumnCount() const { return header_.Count(); }
  int IndexOf(const TDDUILvItem *item) const;
  TDDUILvItem *Selected() const;
  int SelectedCount() const;
  void ClearSelection(TDDUILvItem *except = nullptr);
  TDDUILvItem *ItemAt(int x, int y) const;
  TDDUILvItem *CurrentItem() const { return current_; }
  // Where the keys act: the current item, else the first one the pointer could choose.
  TDDUILvItem *FocusItem() const;
  TDDUILvItem *HoveredItem() const { return hovered_; }
  TDDUILvItem *PressedItem() const { return pressed_; }
  int HoveredColumn() const { return header_.HoveredColumn(); }
  const TDduiListHeader &Header() const { return header_; }
  // Column indexes in the order the header shows them; a column keeps its index, and its
  // sub-items, when it moves.
  const std::vector<int> &ColumnOrder() const { return header_.Order(); }
  // Shows the column before the one at position (0 first; past the last, at the end).
  void MoveColumn(int column, int position);
  // A hint with the text at the point, the list's own hint kept to come back with CancelHint.
  void ShowHintAt(const std::string &text, TPoint point);
  void CancelHint(bool force);
  TDDUILvItem *CheckHoveredItem() const { return checks_.Hovered; }
  // The band while it shows (empty otherwise), in the list's coordinates.
  TRect RubberBandRect() const { return band_.Active() ? band_.Rect() : TRect{}; }
  bool Dragging() const { return drag_.Active(); }
  // The item whose caption is being edited, and the box editing it.
  TDDUILvItem *EditingItem() const { return editing_; }
  TDduiListEditor *Editor() const { return editor_; }
  void EditItem(TDDUILvItem *item);
  void BeginUpdate();
  void EndUpdate();
  // Repaints one row into the window surface and, when asked, pushes just its rectangle.
  void RedrawItem(TDDUILvItem *item, bool push);
  // Scrolls so that the item is wholly in view.
  void MakeVisible(TDDUILvItem *item);

  // Scrolling.
  int VerticalOffset() const { return vOffset_; }
  int ContentHeight() const { return contentHeight_; }
  int ViewportHeight() const;
  TDDUIScrollBar *VerticalBar() const { return vBar_; }
  bool VerticalBarShowing() const;
  int HorizontalOffset() const { return hScroll_.Offset(); }
  TDDUIScrollBar *HorizontalBar() const { return hScroll_.Bar(); }
  bool HorizontalBarShowing() const { return hScroll_.Showing(); }
  TRect HeaderRect() const;

  void DrawTo(TDduiSurface &surface) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseLeave() override;
  void DblClick(int x, int y) override;
  bool MouseWheel(int delta, TShiftState shift, int x, int y) override;
  bool KeyDown(int key, TShiftState shift) override;
  void FocusChanged(bool focused) override;
  void TabbedIn(bool backwards) override;
  void ScaleChanged() override;

protected:
  void Resized() override;

private:
  friend class TDDUILvItem;
  friend class TDduiListHeader;
  void ItemChanged(TDDUILvItem *item);
  void ContentChanged();
  void ColumnsChanged();
  void UpdateScrollBars();
  void SetOffset(int offset);
  void LayoutColumns();
  // A full layout walks from the first row; a scroll starts from the first row drawn before.
  void LayoutRows(bool fromFirstDrawn = false);
  void LayoutTiles();
  TDduiIconLayout IconLayout() const;
  int RowTop() const;
  void LayBackground(const TRect &rect);
  void DrawRow(int index, TDDUILvItem *item);
  void DrawRowFrame(TDDUILvItem *item);
  void DrawTileParts(TDDUILvItem *item);
  void DrawCheckBox(TDDUILvItem *item, int left, int top);
  void DrawHeader();
  // The row with the focus frame, or the whole list when it has no row to frame.
  void RedrawFocusMark();
  void RedrawHeader();
  void DrawBorder();
  void PaintBuffer();
  TRect AboveHorizontalBar() const;
  // The buffer has the control's size at the window's density.
  bool BufferFits() const;
  TRect RowArea() const;
  int RowStep() const;
  bool MoveCurrentByKey(int key, TShiftState shift);
  bool ScrollBuffer(int delta, const TRect &thumbBefore);
  TRect ThumbTravel(const TRect &thumbBefore);
  bool MoveWindowRows(const TRect &area, int step);
  void CopyBuffer(TDduiSurface &surface, const TRect &local, const TRect &origin);
  void CopyToSurface(const TRect &local, bool push);
  void SetHovered(TDDUILvItem *item);
  void SetCurrent(TDDUILvItem *item);
  void Select(TDDUILvItem *item, bool on);
  void ClickSelect(TDDUILvItem *item, TShiftState shift);
  void SelectForPress(TDDUILvItem *item, TShiftState shift);
  void OpenMenu(TDDUILvItem *item, TPoint at);
  void OpenMenuByKey();
  void SetCheckHovered(TDDUILvItem *item);
  bool PressCheckBox(TDDUILvItem *item, int x, int y);
  bool ReleaseCheckBox(int x, int y);
  void ArmDragOrBand(TDDUILvItem *item, int x, int y);
  bool TrackBand(int x, int y);
  void SelectInBand();
  bool TrackDrag(int x, int y);
  void Drop(int x, int y);
  void EndDrag();
  void EndEdit(bool commit);
  int ColumnAt(int x, int y) const;
  void UpdateHint(TDDUILvItem *item, int x, int y);
  void Forget(TDDUILvItem *item);
  TColor CaptionColor(const TDDUILvItem *item) const;
  const TDduiRowPicture &RowPicture(TPartState state, const TRect &device);
  void ForgetRowPictures();
  bool LaidOut(int index) const { return index >= firstDrawn_ && index <= lastLaidOut_; }

  std::vector<std::unique_ptr<TDDUILvItem>> items_;
  TDDUILvItem *current_ = nullptr, *hovered_ = nullptr, *pressed_ = nullptr, *anchor_ = nullptr;
  int vOffset_ = 0;
  int left_ = 2, top_ = 0; // from OnItemsDrawOffSet
  int contentHeight_ = 0;
  int firstDrawn_ = -1, lastLaidOut_ = -1;
  int firstDrawnTop_ = 0;    // of the first drawn row, from the top of the content
  bool layoutFresh_ = false; // no row was added, removed or resized since the last layout
  int updating_ = 0;
  TDduiSurface buffer_;
  // Rows scrolled in the window alone: the buffer holds only what was drawn since.
  bool bufferStale_ = false;
  TDDUIScrollBar *vBar_ = nullptr;
  TDduiListCheckBoxes checks_;
  TDduiRubberBand band_;
  TDduiRowDrag drag_;
  TDduiListEditor *editor_ = nullptr; // made on the first edit, a child of the list
  TDDUILvItem *editing_ = nullptr;
  bool barSync_ = false; // the list moves its own bar: no repaint request back
  TDduiListHorScroll hScroll_{*this};
  TDduiListHeader header_{*this};
  TDduiListHint hint_;
  TStateFrames itemFrames_;
  // Row frames made at the device sizes the rows take, per state.
  std::vector<TDduiRowPicture> rowPictures_[4];
};

} // namespace tarvo::ddui
