// An open popup menu with its language submenu open: shortcut, separator, radio and check
// items, a disabled item; and a menu with a side bar.
#include "../GallerySection.h"

#include "Controls/DDUI/DDUIMenuForm.h"
#include "Controls/DDUI/DDUIPopupMenu.h"

#include "platform/Input.h"

#include <memory>

namespace tarvo::preview {
namespace {

using namespace ddui;

std::shared_ptr<TDDUIPopupMenu> SkinnedMenu(GalleryContext &ctx) {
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
  return menu;
}

std::shared_ptr<TDDUIPopupMenu> MakeMenu(GalleryContext &ctx) {
  auto menu = SkinnedMenu(ctx);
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
  // The same menu opens for real under the window's menu button.
  ctx.Form().BtnPopuMenu = menu.get();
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

// A menu with a side bar: the bar's logo at its foot, the lettering above it.
void BuildWithBar(GalleryContext &ctx, TDduiParentControl *area) {
  auto menu = SkinnedMenu(ctx);
  menu->HaveBar = true;
  menu->ImgBar = ctx.Skin("menu_bar");
  menu->ImgBarLogo = ctx.Skin("logo16");
  menu->ImgBarCaption = ctx.Skin("menu_bar_caption");
  for (const char *caption : {"Help Online", "Forum", "Home Page", "-", "Settings", "About.."})
    menu->AddItem(caption);
  ctx.Keep(menu);
  ctx.AfterShow([&ctx, menu, area] {
    menu->PopupAt(*area, {0, 0});
    menu->KeyDown(platform::keyDown, 0);
    ctx.AddWindowPicture(area, *menu->LevelForm(0), 0, 0);
    menu->CloseMenu(true);
  });
}

const GallerySection section{"Menu: open, language submenu", 60, {340, 230}, Build};
const GallerySection barSection{"Menu: side bar", 61, {200, 230}, BuildWithBar};

} // namespace
} // namespace tarvo::preview
