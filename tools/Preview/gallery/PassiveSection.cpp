// Labels, a colour label, an image, a skinned panel, a busy animation and progress bars.
#include "../GallerySection.h"

#include "Controls/DDUI/DDUIAnimator.h"
#include "Controls/DDUI/DDUIColorLabel.h"
#include "Controls/DDUI/DDUIImageControl.h"
#include "Controls/DDUI/DDUILabel.h"
#include "Controls/DDUI/DDUIPanel.h"
#include "Controls/DDUI/DDUIProgress.h"

namespace tarvo::preview {
namespace {

using namespace ddui;

// Makes a 20 px high label whose hover font is the text font in blue and underlined, and whose
// disabled font is the text font in grey; it returns the label so callers can chain a state change
// or restyle it.
TDDUILabel *Label(GalleryContext &ctx, TDduiControl *parent, int x, int y, int w,
                  const std::string &text) {
  auto *label = new TDDUILabel(parent);
  label->SetBounds(x, y, w, 20);
  label->Font = ctx.TextFont();
  label->FontOver = ctx.TextFont();
  label->FontOver.color = RGBColor(0x2f, 0x74, 0xc0);
  label->FontOver.underline = true;
  label->FontDisable = ctx.TextFont();
  label->FontDisable.color = RGBColor(0x8a, 0x96, 0xa5);
  label->SetCaption(text);
  return label;
}

// Makes a 250 by 10 progress bar at x 10 whose load value runs 20 ahead of the position, capped at
// 100: position 35 gives load 55, position 95 gives min(100, 115) = 100.
TDDUIProgress *Bar(GalleryContext &ctx, TDduiControl *parent, int y, int position) {
  auto *bar = new TDDUIProgress(parent);
  bar->SetBounds(10, y, 250, 10);
  bar->ImgSplit = {5, 0, 35, 0};
  bar->ImgBack = ctx.Skin("progress_back");
  bar->ImgLoad = ctx.Skin("progress_load");
  bar->ImgFront = ctx.Skin("progress_front");
  bar->imgWarning = ctx.Skin("progress_warn");
  bar->ImgAni = ctx.Skin("progress_stripe");
  // A level of 90 lies below the 95 bar's position, the case the label at 91 names as the warning.
  bar->WarningLevel = 90;
  bar->SetLoadValue(std::min(100, position + 20));
  bar->SetPosition(position);
  return bar;
}

void Build(GalleryContext &ctx, TDduiParentControl *area) {
  Label(ctx, area, 10, 8, 130, "Plain label");
  Label(ctx, area, 150, 8, 130, "Hovered link")->PinState(true, false);
  Label(ctx, area, 10, 32, 130, "Disabled label")->SetEnabled(false);
  auto *glow = Label(ctx, area, 150, 32, 130, "Glowing title");
  glow->Font.bold = true;
  glow->BlurColor = RGBColor(0xff, 0xd1, 0x66);
  glow->BlurRadius = 3;
  // The font and blur fields are assigned directly rather than through a setter, so a repaint is
  // requested here.
  glow->Invalidate();
  // The caption is deliberately longer than the 130 px width, to show how overflowing text is
  // drawn.
  Label(ctx, area, 10, 56, 130, "A label far too long for its width");

  auto *colour = new TDDUIColorLabel(area);
  colour->SetBounds(150, 56, 250, 20);
  TFontInfo grey, bold, orange;
  grey.Color = RGBColor(0x55, 0x66, 0x77);
  bold.Color = RGBColor(0x1d, 0x3b, 0x5e);
  bold.Bold = true;
  bold.WholeRun = true;
  orange.Color = RGBColor(0xe0, 0x7b, 0x10);
  colour->AddText("Converted ", grey);
  colour->AddText("12 files", bold);
  colour->AddText(", 1 failed", orange);

  auto *panel = new TDDUIPanel(area);
  panel->SetBounds(10, 84, 390, 52);
  panel->ImgSplit = {12, 0, 48, 0};
  panel->SetImgBack(ctx.Skin("panel_back"));
  auto *logo = new TDDUIImage(panel);
  logo->SetBounds(12, 16, 20, 20);
  logo->SetPicture(ctx.Skin("logo"));
  Label(ctx, panel, 40, 16, 180, "A panel with an image");
  auto *spinner = new TDDUIAnimator(panel);
  spinner->SetBounds(340, 10, 32, 32);
  // Splits the spinner skin vertically into 12 frames; manual status then holds frame 3.
  spinner->SetImgAni(ctx.Skin("spinner"), 12, TSplitMode::SmVer);
  spinner->SetStatus(TAniStatus::TaManual);
  spinner->SetManualFrame(3);

  Bar(ctx, area, 146, 35);
  Bar(ctx, area, 164, 95)->SetAniActive(false);
  auto *percent = Bar(ctx, area, 182, 60);
  // Re-bounds the bar 16 px tall instead of Bar's 10, making room for the 7 point percentage text.
  percent->SetBounds(10, 182, 250, 16);
  percent->ShowPrecent = true;
  percent->Font = ctx.TextFont();
  percent->Font.pointSize = 7;
  Label(ctx, area, 270, 142, 130, "35 %, loading 55");
  Label(ctx, area, 270, 160, 130, "95 %: warning");
  Label(ctx, area, 270, 180, 130, "with its percentage");
}

// The size covers the content: the panel reaches 10 + 390 = 400 px across, and the last bar
// reaches 182 + 16 = 198 px down.
const GallerySection section{"Labels, image, panel, animation, progress", 20, {410, 206}, Build};

} // namespace
} // namespace tarvo::preview
