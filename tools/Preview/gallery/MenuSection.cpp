// An open popup menu with its language submenu open: shortcut, separator, radio and check
// items, a disabled item.
#include "../GallerySection.h"

#include "Controls/DDUI/DDUIMenuForm.h"
#include "Controls/DDUI/DDUIPopupMenu.h"

#include "platform/Input.h"

#include <memory>

namespace tarvo::preview {
namespace {

using namespace ddui;

std::shared_ptr<TDDUIPopupMenu> MakeMenu(GalleryContext &ctx) {
  auto menu = std::make_shared<TDDUIPopupMenu>();
  menu->AssociateForm = &ctx.Form();
  menu->ImgBack = ctx.Skin("menu_back");
  menu->ImgItem = ctx.Skin("menu_item");
  menu->ImgLine = ctx.Skin("menu_line");
  menu->ImgSubArrow = ctx.Skin("menu_arrow");
  menu->ImgCheck = ctx.Skin("menu_check");
  menu->ImgRadio = ctx.Skin("menu_radio");
  menu->ImgBtnUpDown = ctx.Skin("menu_updown");
  menu->FontOver.color = RGBColor(0x1d, 0x4f, 0x8f);
  menu->AddItem("Add Files...")->SetShortCut({platform::keyA + ('O' - 'A'), platform::modCtrl});
  menu->AddItem("-");
  TDDUIMenuItem *language = menu->AddItem("Language");
  for (const char *name : {"English", "Deutsch",
                           "Fran\xC3\xA7"
                           "ais"}) {
    TDDUIMenuItem *item = language->AddChild(name);
    item->RadioItem = item->AutoCheck = true;
    item->GroupIndex = 1;
  }
  language->Children(0)->SetChecked(true);
  TDDUIMenuItem *notify = menu->AddItem("Show notifications");
  notify->AutoCheck = true;
  notify->SetChecked(true);
  menu->AddItem("Check for updates")->Enabled = false;
  menu->AddItem("-");
  menu->AddItem("Exit")->SetShortCut({platform::keyA + ('Q' - 'A'), platform::modCtrl});
  return menu;
}

void Build(GalleryContext &ctx, TDduiParentControl *area) {
  auto menu = MakeMenu(ctx);
  ctx.Keep(menu);
  ctx.AfterShow([&ctx, menu, area] {
    menu->PopupAt(*area, {0, 0});
    // Down, Down: "Language"; Right opens its submenu on "English"; Down: "Deutsch" hot.
    for (int key : {platform::keyDown, platform::keyDown, platform::keyRight, platform::keyDown})
      menu->KeyDown(key, 0);
    const TMenuLevel &top = menu->Level(0);
    ctx.AddWindowPicture(area, *menu->LevelForm(0), 0, 0);
    ctx.AddWindowPicture(area, *menu->LevelForm(1), top.Size.width - menu->AlphaWidth,
                         top.Open->ItemRect.top);
    menu->CloseMenu(true);
  });
}

const GallerySection section{"Menu: open, language submenu", 60, {340, 230}, Build};

} // namespace
} // namespace tarvo::preview
