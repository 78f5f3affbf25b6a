/*
 * Keeps a menu item's caption, check mark and shortcut, and tells the owning menu through Changed
 * when one of them really changes or a child is added. The item owns its children, and Attach
 * hands the menu, the parent and the level down the whole subtree. Siblings reads the level from
 * the parent's children, or from the menu's items at the top.
 */
#include "DDUIMenuItem.h"
#include "TarvoPopupMenu.h"

namespace tarvo::ddui {

TDDUIMenuItem::TDDUIMenuItem(std::string caption, TClickEvent onClick)
    : OnClick(std::move(onClick)), caption_(std::move(caption)) {}

TDDUIMenuItem::~TDDUIMenuItem() = default;

void TDDUIMenuItem::SetCaption(const std::string &caption) {
  // An equal value returns early, so the menu hears of no change that did nothing.
  if (caption == caption_)
    return;
  caption_ = caption;
  Changed();
}

void TDDUIMenuItem::SetChecked(bool checked) {
  if (checked == checked_)
    return;
  checked_ = checked;
  Changed();
}

void TDDUIMenuItem::SetShortCut(TShortCut shortCut) {
  if (shortCut == shortCut_)
    return;
  shortCut_ = shortCut;
  Changed();
}

TDDUIMenuItem *TDDUIMenuItem::AddChild(std::unique_ptr<TDDUIMenuItem> child) {
  // A null child, or a parent already at level 2 (the third level), is refused, and the child is
  // destroyed along with the argument.
  if (!child || level_ >= kMaxLevel)
    return nullptr;
  // Attaching before storing gives the whole subtree the menu and the next level.
  child->Attach(menu_, this, level_ + 1);
  children_.push_back(std::move(child));
  Changed();
  return children_.back().get();
}

TDDUIMenuItem *TDDUIMenuItem::AddChild(const std::string &caption, TClickEvent onClick) {
  return AddChild(std::make_unique<TDDUIMenuItem>(caption, std::move(onClick)));
}

std::vector<TDDUIMenuItem *> TDDUIMenuItem::Siblings() const {
  std::vector<TDDUIMenuItem *> siblings;
  if (parent_) {
    for (const auto &child : parent_->children_)
      siblings.push_back(child.get());
  } else if (menu_) {
    for (int i = 0; i < menu_->Count(); ++i)
      siblings.push_back(menu_->Items(i));
  }
  return siblings;
}

void TDDUIMenuItem::Attach(TTarvoPopupMenu *menu, TDDUIMenuItem *parent, int level) {
  menu_ = menu;
  parent_ = parent;
  level_ = level;
  // Children deeper than a menu can show are dropped.
  if (level_ >= kMaxLevel)
    children_.clear();
  for (const auto &child : children_)
    child->Attach(menu, this, level + 1);
}

void TDDUIMenuItem::Changed() {
  if (menu_)
    menu_->ItemChanged(this);
}

} // namespace tarvo::ddui
