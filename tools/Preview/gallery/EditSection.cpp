// Edit boxes: normal, hovered, focused with a selection, disabled, a password box, and a box
// with a glyph before its text and a button at its end, normal and with the button hovered.
#include "Stage.h"
#include "TextSkins.h"

#include "platform/SyntheticInput.h"

#include <memory>

namespace tarvo::preview {
namespace {

using namespace ddui;

TDDUIEdit *Edit(TDduiParentControl *area, const TextControlSkins &skins, int y,
                const std::string &text) {
  auto *edit = new TDDUIEdit(area);
  edit->SetBounds(0, y, 260, 24);
  StyleEdit(*edit, skins);
  edit->SetText(text);
  return edit;
}

// The output folder's look: a film glyph before the path and a folder button after it.
TDDUIEdit *FolderEdit(GalleryContext &ctx, TDduiParentControl *parent,
                      const TextControlSkins &skins, int y) {
  auto glyphs = std::make_shared<TDDUIImageList>();
  glyphs->Add(ctx.Skin("logo16"));
  ctx.Keep(glyphs);
  TDDUIEdit *edit = Edit(parent, skins, y, "/home/ana/Videos/converted/");
  edit->ImageList = glyphs.get();
  edit->Imgindex = 0;
  edit->MarginImgList = 2;
  edit->BtnHint = "Choose the output folder";
  edit->SetImgBtn(ctx.Skin("edit_button"));
  return edit;
}

void Build(GalleryContext &ctx, TDduiParentControl *area) {
  const TextControlSkins skins = GalleryTextSkins(ctx);
  Edit(area, skins, 0, "Normal: /home/ana/Videos");
  Edit(area, skins, 32, "Hovered")->PinState(true, false);
  TDDUIEdit *focused = Edit(area, skins, 64,
                            "Focused: V\xC3\xAD"
                            "deos \xE6\x98\xA0\xE7\x94\xBB");
  Edit(area, skins, 96, "Disabled")->SetEnabled(false);
  TDDUIEdit *password = Edit(area, skins, 128, "secret");
  password->PasswordChar.assign(1, '*');
  password->SetText("secret");
  FolderEdit(ctx, area, skins, 160);
  TDDUIForm &stage = Stage(ctx, 260, 24);
  TDDUIEdit *hovered = FolderEdit(ctx, &stage, skins, 0);
  platform::sendMouseMove(stage.Window(), MiddleOf(*hovered, hovered->ButtonRect()));
  ctx.AddWindowPicture(area, stage, 0, 192);
  // A box loses its selection with the keyboard; this one shows it again each time it has the
  // keyboard back, as when the gallery scrolls it into view again.
  focused->OnGetFocus = [](TDduiControl *sender) {
    auto *edit = static_cast<TDDUIEdit *>(sender);
    edit->SetSelStart(9);
    edit->SetSelLength(6);
  };
  ctx.AfterShow([&ctx, focused] { ctx.Form().SetFocusedControl(focused); });
}

const GallerySection section{"Edit boxes", 70, {260, 216}, Build};

} // namespace
} // namespace tarvo::preview
