/*
 * Inline helpers that give list views and their scroll bars the skins shared by the gallery
 * sections. BarSkin fills one scroll-bar resource from four picture names and a split.
 * ScrollBarSkin and HorScrollBarSkin call it for each direction. SkinList sets the list's
 * pictures, state counts, splits, fonts and colours, takes both bars from those two helpers, and
 * calls Prepare last.
 */
#pragma once

// The list view's and scroll bar's skins as the gallery sections share them.

#include "../GallerySection.h"

#include "Controls/DDUI/DDUIListView.h"
#include "Controls/DDUI/DDUIScrollBarRes.h"

namespace tarvo::preview {

// The two directions differ only in their pictures and where they split.
inline ddui::TDDUIScrollBarRes BarSkin(GalleryContext &ctx, const char *back, const char *slider,
                                       const char *lt, const char *rb, ddui::TDduiPadding split) {
  // The back and the slider are cut with the same split, while the two end buttons get no split;
  // the back has 2 states, and the slider and buttons have 4 each.
  ddui::TDDUIScrollBarRes bar;
  bar.ImgBack = ctx.Skin(back);
  bar.BackStateCount = 2;
  bar.BackSplit = split;
  bar.ImgSlider = ctx.Skin(slider);
  bar.SliderStateCount = 4;
  bar.SliderSplit = split;
  bar.ImgBtnLT = ctx.Skin(lt);
  bar.ImgBtnRB = ctx.Skin(rb);
  bar.BtnStateCount = 4;
  return bar;
}

// Vertical bars put 6 and 24 in the second and fourth split fields, and the horizontal skin puts
// the same numbers in the first and third.
inline ddui::TDDUIScrollBarRes ScrollBarSkin(GalleryContext &ctx) {
  return BarSkin(ctx, "scrollbar_back", "scrollbar_slider", "scrollbar_up", "scrollbar_down",
                 {0, 6, 0, 24});
}

inline ddui::TDDUIScrollBarRes HorScrollBarSkin(GalleryContext &ctx) {
  return BarSkin(ctx, "scrollbar_hback", "scrollbar_hslider", "scrollbar_left", "scrollbar_right",
                 {6, 0, 24, 0});
}

inline void SkinList(GalleryContext &ctx, ddui::TDDUIListView &list) {
  list.Imgitem = ctx.Skin("listview_item");
  list.ItemStateCount = 4;
  list.itemsplit = {5, 0, 15, 0};
  list.ImgHeader = ctx.Skin("listview_header");
  list.HeaderStateCount = 4;
  list.headersplit = {4, 0, 56, 0};
  list.ImgHeaderSplit = ctx.Skin("listview_split");
  list.HeaderSplitStateCount = 3;
  list.ImgHeaderArrow = ctx.Skin("listview_arrow");
  list.HeaderHeight = 19;
  list.HeaderFont = ctx.TextFont();
  list.HeaderFont.bold = true;
  list.Font = ctx.TextFont();
  // Normal and hovered rows share the gallery's text colour, and only the pressed row is coloured
  // differently.
  list.FontColorNormal = list.FontColorOver = ctx.TextFont().color;
  list.FontColorDown = ddui::RGBColor(0x1d, 0x4f, 0x8f);
  list.BorderColor = ddui::RGBColor(0x9f, 0xb3, 0xcc);
  list.VerScrollRes = ScrollBarSkin(ctx);
  list.HorScrollRes = HorScrollBarSkin(ctx);
  // Prepare comes after every skin field is set, so it runs with the finished skin.
  list.Prepare();
}

} // namespace tarvo::preview
