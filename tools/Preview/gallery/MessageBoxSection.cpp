// A Yes/No message box as the user sees it, with "Yes" focused.
#include "../GallerySection.h"

#include "Controls/DDUI/DDUIMessageBox.h"

#include <memory>

namespace tarvo::preview {
namespace {

using namespace ddui;

// Sets up the message box's skin and fonts here; the message form itself is built and pictured
// only after the gallery is shown.
void Build(GalleryContext &ctx, TDduiParentControl *area) {
  auto box = std::make_shared<TDDUIMessageBox>();
  box->AlphaWidth = 13;
  box->BtnCloseLeft = 3;
  box->CaptionLeftFix = 2;
  box->ImgForm = ctx.Skin("msgbox");
  box->FormSplit = {45, 45, 445, 145};
  box->ImgClose = ctx.Skin("msgbox_close");
  box->ImgLogo = ctx.Skin("logo16");
  box->ImgBtn = ctx.Skin("msgbox_button");
  box->ImgMsg = ctx.Skin("msgbox_icons");
  box->FontTitle.bold = true;
  box->FontTitle.color = clWhite;
  box->FontMsg = ctx.TextFont();
  box->FontBtn = ctx.TextFont();
  // The context keeps the box, which the later callback also holds.
  ctx.Keep(box);
  ctx.AfterShow([&ctx, box, area] {
    // Prepare builds the Yes/No question form with this title and text, and returns it so it can
    // be pictured at the area's top-left.
    TDDUIMessageForm &form = box->Prepare(
        "Confirmation", "Video(s) converting. Are you sure to exit?", mbYesNo, miQuestion);
    ctx.AddWindowPicture(area, form, 0, 0);
  });
}

const GallerySection section{"Message box (Yes focused)", 30, {485, 176}, Build};

} // namespace
} // namespace tarvo::preview
