#include "InputDemo.h"

#include "Controls/DDUI/DDUICombobox.h"
#include "Controls/DDUI/DDUIEdit.h"

namespace tarvo::preview {

using namespace ddui;

namespace {

constexpr TColor kText = RGBColor(0x1d, 0x3b, 0x5e);
constexpr TColor kAccent = RGBColor(0x2f, 0x74, 0xc0);

bool Load(TPngImage &png, const std::string &dir, const std::string &name, std::string &error) {
  if (png.LoadFromFile(dir + "/" + name + ".png"))
    return true;
  error = "cannot read skin " + dir + "/" + name + ".png";
  return false;
}

} // namespace

bool AddInputDemo(TDDUIForm &form, const std::string &skinDir, std::string &error) {
  TPngImage edit, box, button, list, item;
  if (!Load(edit, skinDir, "edit", error) || !Load(box, skinDir, "combobox", error) ||
      !Load(button, skinDir, "combo_button", error) || !Load(list, skinDir, "combo_list", error) ||
      !Load(item, skinDir, "combo_item", error))
    return false;

  auto *folder = new TDDUIEdit(&form);
  folder->Name = "DemoEdit";
  folder->SetBounds(32, 164, 240, 24);
  folder->Boxoffset = 4;
  folder->Imgx1 = 8;
  folder->ImgX2 = 52;
  folder->EditStateCount = 4;
  folder->Font.color = kText;
  folder->SetSelColor(RGBColor(0xcf, 0xe2, 0xfb));
  folder->SetImgEdit(edit);
  folder->SetText("/home/ana/V\xC3\xAD"
                  "deos/\xE6\x98\xA0\xE7\x94\xBB \xF0\x9F\x8E\xAC/");

  auto *combo = new TDDUICombobox(&form);
  combo->Name = "DemoCombo";
  combo->SetBounds(32, 200, 194, 24);
  combo->Boxsplit = {8, 0, 52, 0};
  combo->SetImgBox(box);
  combo->SetImgBtn(button);
  combo->BtnOffSet = 2;
  combo->ImgForm = list;
  combo->Formsplit = {10, 10, 20, 20};
  combo->ItemStateCount = 2;
  combo->itemsplit = {5, 0, 15, 0};
  combo->SetImgitem(item);
  combo->FontColorNormal = combo->FontColorDown = kText;
  combo->FontColorOver = kAccent;
  combo->FontItemColorNormal = combo->FontItemColorOver = kText;
  for (const char *caption : {"Auto", "320 x 240", "480 x 320", "640 x 480", "720 x 480",
                              "800 x 480", "960 x 540", "1024 x 768", "1280 x 720", "1920 x 1080"})
    combo->NewItem(caption);
  combo->SetIndex(3);
  return true;
}

} // namespace tarvo::preview
