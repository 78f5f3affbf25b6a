// Check boxes and a radio group in each of their states.
#include "../GallerySection.h"

#include "Controls/DDUI/DDUICheckBox.h"

namespace tarvo::preview {
namespace {

using namespace ddui;

// One box's caption and state, which Add applies.
struct Item {
  const char *caption;
  bool checked, hovered, pressed, disabled, focused;
};

// Builds a box 150 wide and 22 tall; it gets both the check and the radio picture, and the radio
// flag picks which shape it takes.
TDDUICheckBox *Add(GalleryContext &ctx, TDduiParentControl *area, int x, int y, const Item &item,
                   bool radio) {
  auto *c = new TDDUICheckBox(area);
  c->SetBounds(x, y, 150, 22);
  c->Font = ctx.TextFont();
  // One text colour per pointer state, plus a grey for disabled.
  c->FontColorNormal = RGBColor(0x1d, 0x3b, 0x5e);
  c->FontColorOver = RGBColor(0x2f, 0x74, 0xc0);
  c->FontColorDown = RGBColor(0x1d, 0x4f, 0x8f);
  c->FontColorDisable = RGBColor(0x8a, 0x96, 0xa5);
  c->SetImgCheckBox(ctx.Skin("checkbox"));
  c->SetImgRadioBox(ctx.Skin("radio"));
  c->SetRadioItem(radio);
  c->SetCaption(item.caption);
  c->SetChecked(item.checked);
  // The box is enabled or disabled before its pointer and focus states are pinned.
  c->SetEnabled(!item.disabled);
  c->PinState(item.hovered, item.pressed, item.focused);
  return c;
}

// Places check boxes in a column at x 10 and radio items in a column at x 170, one row every 25
// pixels.
void Build(GalleryContext &ctx, TDduiParentControl *area) {
  const Item checks[] = {{"Unchecked", false, false, false, false, false},
                         {"Checked", true, false, false, false, false},
                         {"Hover", false, true, false, false, false},
                         {"Pressed, checked", true, true, true, false, false},
                         {"Disabled", false, false, false, true, false},
                         {"Disabled, checked", true, false, false, true, false},
                         {"Focused", true, false, false, false, true}};
  // The seventh check box sits at 8 + 6 × 25 = 158 and ends at 180, inside the 190-pixel height.
  int y = 8;
  for (const Item &item : checks) {
    Add(ctx, area, 10, y, item, false);
    y += 25;
  }
  const Item radios[] = {{"Mobile", false, false, false, false, false},
                         {"Pad", true, false, false, false, false},
                         {"PC", false, true, false, false, false},
                         {"Disabled", false, false, false, true, false}};
  // y is reset so that the radio column starts level with the check boxes.
  y = 8;
  for (const Item &item : radios) {
    Add(ctx, area, 170, y, item, true);
    y += 25;
  }
}

// The 330-pixel width holds the radio column, which ends at 170 + 150 = 320.
const GallerySection section{"Check boxes and radio items", 11, {330, 190}, Build};

} // namespace
} // namespace tarvo::preview
