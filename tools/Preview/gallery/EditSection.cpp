// Edit boxes: normal, hovered, focused with a selection, disabled, and a password box.
#include "TextSkins.h"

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
  ctx.AfterShow([&ctx, focused] {
    ctx.Form().SetFocusedControl(focused);
    focused->SetSelStart(9);
    focused->SetSelLength(6);
  });
}

const GallerySection section{"Edit boxes", 70, {260, 152}, Build};

} // namespace
} // namespace tarvo::preview
