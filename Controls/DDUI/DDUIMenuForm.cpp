/*
 * Draws one level of a popup menu and passes the pointer on to the menu that owns it. Every paint
 * reads the level's state from the menu: item rectangles, the pressed, hot and open items, and the
 * scroll buttons. The view then draws, in order, the side bar, each item (a separator line, or a
 * face, mark, texts and submenu arrow, followed by the menu's after-draw hook) and the scroll
 * buttons on top. Composed item backgrounds are cached per frame and size until the scale or size
 * changes. The form holds one such view over its whole area and takes the menu's skin and size in
 * Prepare.
 */
#include "DDUIMenuForm.h"
#include "DDUIImage.h"
#include "DDUISkin.h"
#include "TarvoPopupMenu.h"

namespace tarvo::ddui {

namespace {

constexpr unsigned kCaptionFormat =
    platform::tfLeft | platform::tfVCenter | platform::tfSingleLine | platform::tfEndEllipsis;
constexpr unsigned kShortCutFormat =
    platform::tfRight | platform::tfVCenter | platform::tfSingleLine | platform::tfNoPrefix;

// A picture centred in a rectangle at its own logical size.
void DrawCentred(const TPngImage &png, TDduiSurface &surface, const TRect &rect) {
  const TSize size = LogicalSize(png);
  // Integer halves of the spare room: a 16-wide picture in a 24-wide rectangle starts 4 in; a
  // picture larger than the rectangle gets a negative offset and overhangs both sides.
  const int x = rect.left + (rect.width() - size.width) / 2;
  const int y = rect.top + (rect.height() - size.height) / 2;
  DrawPngAt(png, surface, {x, y, x + size.width, y + size.height});
}

// A single-state mark drawn for a disabled item: a third of its opacity.
TPngImage Faded(TPngImage png) {
  // The picture is taken by value, so only the copy is changed; the fourth channel is divided with
  // truncation, e.g. 255 becomes 85.
  for (int y = 0; y < png.Height(); ++y)
    for (int x = 0; x < png.Width(); ++x)
      png.Pixel(x, y)[3] /= 3;
  return png;
}

} // namespace

TDPMenuView::TDPMenuView(TDduiControl *parent, TTarvoPopupMenu &menu, int level)
    : TDduiParentControl(parent), menu_(menu), level_(level) {
  RepaintOnStateChange = false;
}

const TPngImage &TDPMenuView::ItemFrame(int index, TSize size) {
  // Keyed by frame and size, so each size is composed once; std::map keeps the returned reference
  // valid across later insertions, until frames_ is cleared on a scale change or resize.
  const auto key = std::make_tuple(index, size.width, size.height);
  auto at = frames_.find(key);
  if (at == frames_.end())
    at = frames_
             .emplace(key, PrepareFrame(menu_.ImgItem, menu_.ItemStateCount, index, menu_.ItemSplit,
                                        size, DeviceScale()))
             .first;
  return at->second;
}

void TDPMenuView::DrawTo(TDduiSurface &surface) {
  const TMenuLevel &level = menu_.Level(level_);
  if (menu_.BarWidth() > 0)
    DrawBar(surface);
  // An item with an empty rectangle gets no drawing at all, not even the after-draw hook.
  for (TDDUIMenuItem *item : level.Items)
    if (!item->ItemRect.isEmpty())
      DrawItem(surface, level, *item);
  // Drawn last, so the buttons cover any item beneath them.
  if (level.Scrolls)
    DrawScrollButtons(surface, level);
}

// The bar fills the left column inside the shadow band; the logo sits at its foot, centred,
// and the caption stands on the logo.
void TDPMenuView::DrawBar(TDduiSurface &surface) {
  // The bar is inset by the shadow band on the left, top and bottom, but not on its right side.
  const int band = menu_.AlphaWidth;
  const TRect bar{band, band, band + menu_.BarWidth(), Height() - band};
  DrawPngStretched(menu_.ImgBar, surface, bar);
  int bottom = bar.bottom;
  for (const TPngImage *png : {&menu_.ImgBarLogo, &menu_.ImgBarCaption}) {
    const TSize size = LogicalSize(*png);
    // A picture that does not fit the space left above the previous one is skipped, and the next
    // is still tried: in a 100-high bar a 60-high logo takes the bottom 60, and a 50-high caption
    // is then dropped.
    if (png->Empty() || size.height > bottom - bar.top)
      continue;
    const int x = bar.left + (bar.width() - size.width) / 2;
    DrawPngAt(*png, surface, {x, bottom - size.height, x + size.width, bottom});
    bottom -= size.height;
  }
}

void TDPMenuView::DrawItem(TDduiSurface &surface, const TMenuLevel &level, TDDUIMenuItem &item) {
  const TRect &r = item.ItemRect;
  if (item.IsSeparator()) {
    // The line keeps its own height, centred vertically, and is stretched only across the item's
    // width.
    const int h = LogicalSize(menu_.ImgLine).height;
    const int y = r.top + (r.height() - h) / 2;
    DrawPngStretched(menu_.ImgLine, surface, {r.left, y, r.right, y + h});
  } else {
    DrawItemFace(surface, level, item);
    DrawMark(surface, item);
    DrawTexts(surface, level, item);
    DrawArrow(surface, level, item);
  }
  menu_.AfterDrawItem(surface, &item);
}

//  item state                              background frame
//  pressed (2 or more frames)              2 (down; the last frame with 2)
//  hovered, or its submenu open            1 (over)
//  default item (3 frames)                 2
//  other                                   0
void TDPMenuView::DrawItemFace(TDduiSurface &surface, const TMenuLevel &level,
                               const TDDUIMenuItem &item) {
  const int count = menu_.ItemStateCount;
  if (menu_.ImgItem.Empty() || count < 1)
    return;
  int frame = 0;
  // With exactly two frames a pressed item uses frame 1, the same as hover, and a default item
  // falls back to frame 0.
  if (&item == level.Pressed && count >= 2)
    frame = count - 1;
  else if ((&item == level.Hot || &item == level.Open) && count >= 2)
    frame = 1;
  else if (item.Default && count >= 3)
    frame = 2;
  const TRect &r = item.ItemRect;
  // The frame is composed at the item's width and the skin's own height, then stretched to the
  // item's rectangle.
  DrawPngStretched(ItemFrame(frame, {r.width(), LogicalSize(menu_.ImgItem).height}), surface, r);
}

// A checked item shows its check or radio mark (enabled or disabled frame) in the left column;
// any other item shows its glyph there.
void TDPMenuView::DrawMark(TDduiSurface &surface, const TDDUIMenuItem &item) {
  const TRect &r = item.ItemRect;
  if (item.Checked()) {
    const TPngImage &picture = item.RadioItem ? menu_.ImgRadio : menu_.ImgCheck;
    if (picture.Empty())
      return;
    // With two or more frames the enabled or disabled frame is cut out; a single-frame picture is
    // used as it is, or faded when the item is disabled.
    const TPngImage mark =
        menu_.CheckRadioStateCount >= 2
            ? CutStateFrame(picture, menu_.CheckRadioStateCount, item.Enabled ? 0 : 1)
        : item.Enabled ? picture
                       : Faded(picture);
    DrawCentred(mark, surface, {r.left, r.top, r.left + menu_.LeftColumn(), r.bottom});
    return;
  }
  // The glyph starts where the mark column ends and is centred vertically on the image list's
  // height; Enabled is passed so the list can draw it greyed.
  if (menu_.ImageList && item.ImageIndex >= 0) {
    const TDDUIImageList &list = *menu_.ImageList;
    list.Draw(surface, r.left + menu_.LeftColumn(), r.top + (r.height() - list.ImgHeight) / 2,
              item.ImageIndex, item.Enabled);
  }
}

void TDPMenuView::DrawTexts(TDduiSurface &surface, const TMenuLevel &level,
                            const TDDUIMenuItem &item) {
  const TRect &r = item.ItemRect;
  // Text lies between the mark and glyph columns and the arrow column, with MarginText kept on
  // each side.
  const int left = r.left + menu_.LeftColumn() + menu_.GlyphColumn() + menu_.MarginText;
  const int right = r.right - menu_.ArrowColumn() - menu_.MarginText;
  const std::string shortCut = ShortCutText(item.ShortCut());
  TDduiFont font = menu_.FontNormal;
  // The first state that applies chooses the font; the item's own colour is used only when none of
  // them does, and it changes just the colour of the normal font.
  if (!item.Enabled)
    font = menu_.FontDisable;
  else if (&item == level.Pressed)
    font = menu_.FontDown;
  else if (&item == level.Hot)
    font = menu_.FontOver;
  else if (item.Default || &item == level.Open)
    font = menu_.FontSelect;
  else if (item.Color != clNone)
    font.color = item.Color;
  // The caption gives up the shortcut's width at its right even when the shortcut text is empty,
  // and the shortcut is right-aligned in that strip.
  const int shortCutWidth = menu_.ShortCutWidth(item);
  DrawSurfaceText(surface, font, {left, r.top, right - shortCutWidth, r.bottom}, kCaptionFormat,
                  item.Caption());
  if (!shortCut.empty())
    DrawSurfaceText(surface, font, {right - shortCutWidth, r.top, right, r.bottom}, kShortCutFormat,
                    shortCut);
}

//  item                      arrow frame
//  disabled (3 frames)       2
//  hovered or open           1
//  other                     0
void TDPMenuView::DrawArrow(TDduiSurface &surface, const TMenuLevel &level,
                            const TDDUIMenuItem &item) {
  if (!item.HasChildren() || menu_.ImgSubArrow.Empty())
    return;
  // At least one frame is assumed, so a zero or negative count still cuts the whole picture.
  const int count = std::max(1, menu_.SubArrowStateCount);
  int frame = 0;
  if (!item.Enabled && count >= 3)
    frame = 2;
  else if ((&item == level.Hot || &item == level.Open) && count >= 2)
    frame = 1;
  const TRect &r = item.ItemRect;
  DrawCentred(CutStateFrame(menu_.ImgSubArrow, count, frame), surface,
              {r.right - menu_.ArrowColumn(), r.top, r.right, r.bottom});
}

// Six frames: up normal, over, down, then the same for down.
void TDPMenuView::DrawScrollButtons(TDduiSurface &surface, const TMenuLevel &level) {
  if (menu_.ImgBtnUpDown.Empty())
    return;
  const auto state = [&level](TMenuScrollButton b) {
    // A pressed button wins over a hovered one; the down button uses frames 3 to 5.
    return level.PressedButton == b ? 2 : level.HotButton == b ? 1 : 0;
  };
  DrawPngStretched(CutStateFrame(menu_.ImgBtnUpDown, 6, state(TMenuScrollButton::Up)), surface,
                   level.UpButton);
  DrawPngStretched(CutStateFrame(menu_.ImgBtnUpDown, 6, 3 + state(TMenuScrollButton::Down)),
                   surface, level.DownButton);
}

void TDPMenuView::MouseMove(TShiftState shift, int x, int y) {
  // The base class handles the move first, then the menu gets it with this view's level index.
  TDduiParentControl::MouseMove(shift, x, y);
  menu_.LevelMouseMove(level_, {x, y});
}

void TDPMenuView::MouseLeave() {
  TDduiParentControl::MouseLeave();
  menu_.LevelMouseLeave(level_);
}

void TDPMenuView::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TDduiParentControl::MouseDown(button, shift, x, y);
  menu_.LevelMouseDown(level_, button, {x, y});
}

void TDPMenuView::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TDduiParentControl::MouseUp(button, shift, x, y);
  menu_.LevelMouseUp(level_, button, {x, y});
}

// The wheel is always reported as handled; its position and shift state are ignored.
bool TDPMenuView::MouseWheel(int delta, TShiftState, int, int) {
  menu_.LevelMouseWheel(delta);
  return true;
}

TDPMenuForm::TDPMenuForm(TTarvoPopupMenu &menu, int level) : menu_(menu) {
  CanMove = false;
  CutPoint = TCutPoint::TcNone;
  SetFormBtns(0);
  view_ = new TDPMenuView(this, menu, level);
}

void TDPMenuForm::Prepare(TSize size) {
  // The background is taken only while the form has none, so later calls keep the first one; the
  // split, alpha and size are set on every call.
  if (ImgForm().Empty() && !menu_.ImgBack.Empty()) {
    SetImgForm(menu_.ImgBack);
    SetUseSkin(true);
  }
  FormSplit = menu_.ImgSplit;
  SetAlpha(menu_.Alpha);
  // The current position is kept; only the size changes, and the view is made to fill the same
  // area.
  SetBounds(Left(), Top(), size.width, size.height);
  view_->SetBounds(0, 0, size.width, size.height);
}

} // namespace tarvo::ddui
