/*
 * Loads the five text-control skins and styles an edit box and a combo box with fixed slices,
 * offsets and colours; AddInputDemo puts one of each on a form.
 */
#include "InputDemo.h"

#include "Controls/DDUI/DDUISkin.h"

#include "platform/Application.h"

namespace tarvo::preview {

using namespace ddui;

namespace {

constexpr TColor kText = RGBColor(0x1d, 0x3b, 0x5e);
constexpr TColor kAccent = RGBColor(0x2f, 0x74, 0xc0);

} // namespace

bool LoadTextControlSkins(TextControlSkins &skins,
                          const std::function<bool(TPngImage &, const std::string &)> &load) {
  // The && chain stops at the first failing name; skins loaded before it stay filled.
  return load(skins.edit, "edit") && load(skins.box, "combobox") &&
         load(skins.button, "combo_button") && load(skins.list, "combo_list") &&
         load(skins.item, "combo_item");
}

void StyleEdit(TDDUIEdit &edit, const TextControlSkins &skins) {
  edit.Boxoffset = 4;
  edit.Imgx1 = 8;
  edit.ImgX2 = 52;
  edit.EditStateCount = 4;
  edit.Font.color = kText;
  edit.SetSelColor(RGBColor(0xcf, 0xe2, 0xfb));
  edit.SetImgEdit(skins.edit);
}

void StyleCombo(TDDUICombobox &combo, const TextControlSkins &skins) {
  combo.Boxsplit = {8, 0, 52, 0};
  combo.SetImgBox(skins.box);
  combo.SetImgBtn(skins.button);
  combo.BtnOffSet = 2;
  combo.ImgForm = skins.list;
  combo.Formsplit = {10, 10, 20, 20};
  combo.ItemStateCount = 2;
  combo.itemsplit = {5, 0, 15, 0};
  combo.SetImgitem(skins.item);
  // Only hover gives the box's text the accent colour; list items keep the text colour in both
  // states.
  combo.FontColorNormal = combo.FontColorDown = kText;
  combo.FontColorOver = kAccent;
  combo.FontItemColorNormal = combo.FontItemColorOver = kText;
  for (const char *caption : {"Auto", "320 x 240", "480 x 320", "640 x 480", "720 x 480",
                              "800 x 480", "960 x 540", "1024 x 768", "1280 x 720", "1920 x 1080"})
    combo.NewItem(caption);
  // Index 3 is the fourth caption, "640 x 480".
  combo.SetIndex(3);
}

bool AddInputDemo(TDDUIForm &form, const std::string &skinDir, std::string &error) {
  TextControlSkins skins;
  const double scale = platform::deviceScale();
  // Passing error lets the failing LoadSkin give the reason; the controls are made only after
  // every skin has loaded, so a failure adds nothing to the form.
  if (!LoadTextControlSkins(skins, [&](TPngImage &png, const std::string &name) {
        return LoadSkin(png, skinDir, name, scale, &error);
      }))
    return false;

  auto *folder = new TDDUIEdit(&form);
  folder->Name = "DemoEdit";
  folder->SetBounds(32, 164, 240, 24);
  StyleEdit(*folder, skins);
  folder->SetText("/home/ana/V\xC3\xAD"
                  "deos/\xE6\x98\xA0\xE7\x94\xBB \xF0\x9F\x8E\xAC/");

  auto *combo = new TDDUICombobox(&form);
  combo->Name = "DemoCombo";
  combo->SetBounds(32, 200, 194, 24);
  StyleCombo(*combo, skins);
  return true;
}

} // namespace tarvo::preview
