// Combo boxes: closed; with an extra button, hovered, and one at the left; typing in the inner
// editor; open with the list's scroll bar; open with check boxes, one hovered.
#include "ListSkins.h"
#include "Stage.h"
#include "TextSkins.h"

#include "Controls/DDUI/DDUIComboList.h"

#include "platform/SyntheticInput.h"

namespace tarvo::preview {
namespace {

using namespace ddui;

TDDUICombobox *Combo(TDduiParentControl *parent, const TextControlSkins &skins, int x, int y) {
  auto *combo = new TDDUICombobox(parent);
  combo->SetBounds(x, y, 194, 24);
  StyleCombo(*combo, skins);
  return combo;
}

void GiveExtraButton(GalleryContext &ctx, TDDUICombobox &combo, bool left) {
  combo.ExtraBtn = true;
  combo.ExtraBtnLeft = left;
  combo.ExtraBtnHint = "Add a frame size";
  combo.SetImgExtraBtn(ctx.Skin("combo_extrabtn"));
}

// The pointer over the extra button of a box on a stage of its own.
void HoveredExtraButton(GalleryContext &ctx, TDduiParentControl *area,
                        const TextControlSkins &skins, int y) {
  TDDUIForm &stage = Stage(ctx, 194, 24);
  TDDUICombobox *combo = Combo(&stage, skins, 0, 0);
  GiveExtraButton(ctx, *combo, false);
  platform::sendMouseMove(stage.Window(), MiddleOf(*combo, combo->ExtraButtonRect()));
  ctx.AddWindowPicture(area, stage, 0, y);
}

// The inner editor open on a box whose text may be typed, its text selected.
void Typing(GalleryContext &ctx, TDduiParentControl *area, const TextControlSkins &skins, int y) {
  TDDUIForm &stage = Stage(ctx, 194, 24);
  TDDUICombobox *combo = Combo(&stage, skins, 0, 0);
  combo->CanInput = true;
  combo->ImgEditInput = ctx.Skin("edit_caret");
  combo->EditSelColor = RGBColor(0xcf, 0xe2, 0xfb);
  combo->SetText("1280 x 720, typed");
  const TPoint text = MiddleOf(*combo, combo->TextRect());
  platform::sendMousePress(stage.Window(), text);
  platform::sendMouseRelease(stage.Window(), text);
  ctx.AddWindowPicture(area, stage, 0, y);
}

TDDUICombobox *WithCheckBoxes(GalleryContext &ctx, TDduiParentControl *area,
                              const TextControlSkins &skins) {
  TDDUICombobox *tracks = Combo(area, skins, 210, 0);
  tracks->ClearItems();
  tracks->ShowCheckBox = true;
  tracks->SetImgCheck(ctx.Skin("combo_check"));
  for (const char *caption :
       {"Track 1: English", "Track 2: Deutsch", "Track 3: Suomi", "Track 4: commentary"})
    tracks->NewItem(caption);
  tracks->Items(0)->Checked = tracks->Items(2)->Checked = true;
  tracks->SetText("Audio tracks: 2 of 4");
  return tracks;
}

// Opens the box, lets prepare act on the open list, pictures the list under the box and closes.
void PictureOfList(GalleryContext &ctx, TDduiParentControl *area, TDDUICombobox *combo,
                   const std::function<void()> &prepare = {}) {
  combo->DropDown();
  if (!combo->DroppedDown())
    return;
  if (prepare)
    prepare();
  ctx.AddWindowPicture(area, *combo->ListForm(), combo->Left(), combo->Top() + combo->Height());
  combo->CloseUp();
}

void Build(GalleryContext &ctx, TDduiParentControl *area) {
  const TextControlSkins skins = GalleryTextSkins(ctx);
  Combo(area, skins, 0, 0);
  HoveredExtraButton(ctx, area, skins, 32);
  GiveExtraButton(ctx, *Combo(area, skins, 0, 64), true);
  Typing(ctx, area, skins, 96);
  TDDUICombobox *open = Combo(area, skins, 0, 128);
  open->VerScrollRes = ScrollBarSkin(ctx);
  open->VerScrollRes.ShowButton = false;
  open->SetIndex(5);
  TDDUICombobox *tracks = WithCheckBoxes(ctx, area, skins);
  ctx.AfterShow([&ctx, area, open, tracks] {
    PictureOfList(ctx, area, open);
    PictureOfList(ctx, area, tracks, [tracks] {
      const TRect check = tracks->Items(1)->CheckRect;
      platform::sendMouseMove(tracks->ListForm()->Window(),
                              {(check.left + check.right) / 2, (check.top + check.bottom) / 2});
    });
  });
}

const GallerySection section{"Combo boxes", 80, {404, 360}, Build};

} // namespace
} // namespace tarvo::preview
