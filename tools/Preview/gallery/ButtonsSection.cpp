// Push buttons, standard buttons and page tabs in each of their states.
#include "../GallerySection.h"

#include "Controls/DDUI/DDUIButton.h"
#include "Controls/DDUI/DDUIStdButton.h"

namespace tarvo::preview {
namespace {

using namespace ddui;

// One row of the state table, whose flags Pin turns into the control's enabled state and pinned
// pointer and focus state.
struct State {
  const char *caption;
  bool hovered, pressed, disabled, focused;
};
// Five states, each giving a column of one push button above one standard button.
const State kStates[] = {{"Normal", false, false, false, false},
                         {"Hover", true, false, false, false},
                         {"Pressed", true, true, false, false},
                         {"Disabled", false, false, true, false},
                         {"Focused", false, false, false, true}};

// Applies one state to a control: it is enabled unless the state is Disabled, then its hovered,
// pressed and focused looks are pinned.
void Pin(TDduiControl *c, const State &s) {
  c->SetEnabled(!s.disabled);
  c->PinState(s.hovered, s.pressed, s.focused);
}

// Lays out push buttons at y 10, standard buttons at y 52, page tabs at y 100 and the long caption
// at y 148, all inside the 550 by 190 area.
void Build(GalleryContext &ctx, TDduiParentControl *area) {
  const TPngImage push = ctx.Skin("pushbutton"), standard = ctx.Skin("stdbutton"),
                  tab = ctx.Skin("tabbutton");
  TDduiFont text = ctx.TextFont();
  TDduiFont white = text;
  white.color = clWhite;
  TDduiFont grey = text;
  grey.color = RGBColor(0x8a, 0x96, 0xa5);
  // Records each column's two buttons with their state, so the states are applied only in the
  // final loop, once every control of the section exists.
  std::vector<std::pair<TDduiControl *, State>> pinned;
  int x = 10;
  for (const State &s : kStates) {
    auto *b = new TDDUIButton(area);
    b->BtnStateCount = 6;
    b->BtnSplit = {8, 0, 92, 0};
    b->AutoSize = false;
    b->SetBounds(x, 10, 100, 30);
    // Push buttons use plain text in every state but disabled, which is grey.
    b->FontNormal = b->FontOver = b->FontDown = b->FontSelect = b->FontFocus = text;
    b->FontDisable = grey;
    b->SetImgBtn(push);
    b->SetCaption(s.caption);
    pinned.push_back({b, s});
    auto *std = new TDDUIStdButton(area);
    std->BtnStateCount = 5;
    std->BtnSplit = {8, 0, 92, 0};
    std->AutoSizeFix = false;
    std->SetBounds(x, 52, 100, 30);
    // Standard buttons keep white text in every state, disabled included.
    std->FontNormal = std->FontOver = std->FontDown = std->FontFocus = white;
    std->FontDisable = white;
    std->SetImgBtn(standard);
    std->SetCaption(s.caption);
    pinned.push_back({std, s});
    // Each button is 100 wide with an 8-pixel gap: the fifth column starts at 10 + 4 × 108 = 442
    // and ends at 542.
    x += 108;
  }
  // Page tabs: the second selected, the third hovered.
  const char *tabs[] = {"Home", "Converting", "Converted", "Disabled"};
  for (int i = 0; i < 4; ++i) {
    auto *t = new TDDUIButton(area);
    t->ButtonTab = true;
    t->BtnStateCount = 5;
    t->BtnSplit = {10, 0, 110, 0};
    t->AutoSize = false;
    // Each tab is 120 wide with a 4-pixel gap, so the fourth tab spans 382 to 502.
    t->SetBounds(10 + 124 * i, 100, 120, 36);
    t->FontNormal = t->FontOver = t->FontDown = text;
    t->FontSelect = text;
    t->FontSelect.bold = true;
    t->FontDisable = grey;
    t->SetImgBtn(tab);
    t->SetCaption(tabs[i]);
    // Tab states are set directly here rather than through Pin, and the hovered tab uses
    // PinState's two-argument form.
    if (i == 1)
      t->Select();
    if (i == 2)
      t->PinState(true, false);
    if (i == 3)
      t->SetEnabled(false);
  }
  // A caption too long for its button ends in an ellipsis.
  auto *longer = new TDDUIButton(area);
  // Only FontNormal is set on this button, and its 150-pixel width is what the caption overflows.
  longer->BtnStateCount = 6;
  longer->BtnSplit = {8, 0, 92, 0};
  longer->AutoSize = false;
  longer->SetBounds(10, 148, 150, 30);
  longer->FontNormal = text;
  longer->SetImgBtn(push);
  longer->SetCaption("Convert every selected file now");
  // Only the ten buttons from the state loop are pinned; the tabs and the long button keep the
  // states set above.
  for (auto &[control, state] : pinned)
    Pin(control, state);
}

// Its 550 by 190 size holds the farthest control, which ends at x 542 and y 178.
const GallerySection section{
    "Buttons: normal, hover, pressed, disabled, focused; tabs", 10, {550, 190}, Build};

} // namespace
} // namespace tarvo::preview
