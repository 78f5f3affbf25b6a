#pragma once

// The list view's and scroll bar's skins as the gallery sections share them.

#include "../GallerySection.h"

#include "Controls/DDUI/DDUIListView.h"
#include "Controls/DDUI/DDUIScrollBarRes.h"

namespace tarvo::preview {

inline ddui::TDDUIScrollBarRes ScrollBarSkin(GalleryContext &ctx) {
  ddui::TDDUIScrollBarRes bar;
  bar.ImgBack = ctx.Skin("scrollbar_back");
  bar.BackStateCount = 2;
  bar.BackSplit = {0, 6, 0, 24};
  bar.ImgSlider = ctx.Skin("scrollbar_slider");
  bar.SliderStateCount = 4;
  bar.SliderSplit = {0, 6, 0, 24};
  bar.ImgBtnLT = ctx.Skin("scrollbar_up");
  bar.ImgBtnRB = ctx.Skin("scrollbar_down");
  bar.BtnStateCount = 4;
  return bar;
}

inline ddui::TDDUIScrollBarRes HorScrollBarSkin(GalleryContext &ctx) {
  ddui::TDDUIScrollBarRes bar;
  bar.ImgBack = ctx.Skin("scrollbar_hback");
  bar.BackStateCount = 2;
  bar.BackSplit = {6, 0, 24, 0};
  bar.ImgSlider = ctx.Skin("scrollbar_hslider");
  bar.SliderStateCount = 4;
  bar.SliderSplit = {6, 0, 24, 0};
  bar.ImgBtnLT = ctx.Skin("scrollbar_left");
  bar.ImgBtnRB = ctx.Skin("scrollbar_right");
  bar.BtnStateCount = 4;
  return bar;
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
  list.FontColorNormal = list.FontColorOver = ctx.TextFont().color;
  list.FontColorDown = ddui::RGBColor(0x1d, 0x4f, 0x8f);
  list.BorderColor = ddui::RGBColor(0x9f, 0xb3, 0xcc);
  list.VerScrollRes = ScrollBarSkin(ctx);
  list.HorScrollRes = HorScrollBarSkin(ctx);
  list.Prepare();
}

} // namespace tarvo::preview
