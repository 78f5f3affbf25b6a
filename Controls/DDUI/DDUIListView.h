#pragma once

// The owner-drawn list: rows of items (with sub-items under a column header in report style),
// drawn by the list or by the application's events, with hot tracking, single or multiple
// selection, keyboard movement and scroll bars of its own. In report style the columns can be
// resized by their splits and moved by dragging their headers, and cut texts show as hints.
//
// The list paints into a buffer of its own size and copies it into the window surface. Pointer
// tracking repaints only the rows that changed and pushes only their rectangles; scrolling
// repaints the list alone.

#include "DDUICore.h"
#include "DDUIImageList.h"
#include "DDUIListHeader.h"
#include "DDUIListHint.h"
#include "DDUIListHorScroll.h"
#include "DDUIListItem.h"
#include "DDUIRowPicture.h"
#include "DDUIScrollBarRes.h"
#include "DDUIStateFrames.h"

#include <functional>
#include <memory>
#include <vector>

namespace tarvo::ddui {

class TDDUIScrollBar;
class TDDUIPopupMenu;

enum class TViewStyle { TvsList, TvsReport };

class TDDUIListView : public TDduiParentControl {
public:
  using TItemEvent = std::function<void(TDDUIListView *sender, TDDUILvItem *item)>;
  using TItemPointerEvent = std::function<void(TDDUIListView *sender, TDduiSurface &canvas,
                                               TDDUILvItem *item, TShiftState, int x, int y)>;
  using TItemDrawEvent =
      std::function<void(TDduiSurface &canvas, int index, TDDUILvItem *item, bool &flag)>;
  using THeadEvent = std::function<void(TDDUIListView *sender, TDDUILvHeadItem *column, int index)>;

  explicit TDDUIListView(TDduiControl *parent = nullptr);
  ~TDDUIListView() override;

  // Look.
  TColor Color = clWhite;
  bool Transparent = false;
  TColor FontColorNormal = 0x000000, FontColorOver = 0xFF0000, FontColorDown = 0x800000,
         FontColorDisable = 0x808080;
  TColor BorderColor = 0xF0CAA6; // clNone: no border
  TViewStyle ViewStyle = TViewStyle::TvsList;
  int Itemheight = 32;
  int MarginItem = 2, MarginText = 2, MarginImageList = 2;
  bool HotTrack = true;
  TDDUIImageList *Imagelist = nullptr;
  TDDUIImageList *HeadImglist = nullptr;
  TDduiFont HeaderFont;
  int HeaderHeight = 22;
  int HeaderSplitWidth = 3;
  // Skins; call Prepare after changing them.
  TPngImage Imgitem, ImgHeader;
  int ItemStateCount = 2, HeaderStateCount = 4;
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
  // Opened at the pointer by a right click.
  TDDUIPopupMenu *PopupMenu = nullptr;

  // Events.
  std::function<void(TDDUIListView *sender, int &left, int &top)> OnItemsDrawOffSet;
  std::function<void(TDduiSurface &canvas, const TRect &rect)> OnDrawBackGround;
  TItemDrawEvent OnBeforeItemDraw, OnItemOwnerDraw, OnAfterItemDraw;
  TItemPointerEvent OnItemMouseMove, OnItemMouseDown, OnItemMouseUP;
  TItemEvent OnItemClick, OnItemDbClick, OnItemSelectChange, OnItemDataDelete;
  THeadEvent OnHeadClickEvent;
  std::function<void(TDduiSurface &canvas, TDDUILvHeadItem *column, int index)> OnHeadItemAfterDraw;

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
  void ScaleChanged() override { ForgetRowPictures(); }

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
  int RowTop() const;
  void LayBackground(const TRect &rect);
  void DrawRow(int index, TDDUILvItem *item);
  void DrawRowFrame(TDDUILvItem *item);
  void DrawHeader();
  void RedrawHeader();
  void DrawBorder();
  void PaintBuffer();
  TRect AboveHorizontalBar() const;
  // The buffer has the control's size at the window's density.
  bool BufferFits() const;
  TRect RowArea() const;
  bool ScrollBuffer(int delta);
  bool MoveWindowRows(const TRect &area, int step);
  static void MoveRows(TDduiSurface &surface, const TRect &device, int step);
  void CopyBuffer(TDduiSurface &surface, const TRect &local, const TRect &origin);
  void CopyToSurface(const TRect &local, bool push);
  void SetHovered(TDDUILvItem *item);
  void SetCurrent(TDDUILvItem *item);
  void Select(TDDUILvItem *item, bool on);
  void ClickSelect(TDDUILvItem *item, TShiftState shift);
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
  bool barSync_ = false; // the list moves its own bar: no repaint request back
  TDduiListHorScroll hScroll_{*this};
  TDduiListHeader header_{*this};
  TDduiListHint hint_;
  TStateFrames itemFrames_;
  // Row frames made at the device sizes the rows take, per state.
  std::vector<TDduiRowPicture> rowPictures_[4];
};

} // namespace tarvo::ddui
