#pragma once

// An item of a popup menu: a command, a check or radio mark, a separator ("-") or the parent of
// a submenu. Items own their children; a menu shows three levels at most.

#include "DDUIShortCut.h"
#include "DDUIType.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarvo::ddui {

class TTarvoPopupMenu;

class TDDUIMenuItem {
public:
  using TClickEvent = std::function<void(TDDUIMenuItem *item)>;
  static constexpr int kMaxLevel = 2;

  explicit TDDUIMenuItem(std::string caption = {}, TClickEvent onClick = {});
  ~TDDUIMenuItem();
  TDDUIMenuItem(const TDDUIMenuItem &) = delete;
  TDDUIMenuItem &operator=(const TDDUIMenuItem &) = delete;

  std::string Hint;
  bool Enabled = true;
  bool Visible = true;
  bool Default = false;   // drawn with the select look
  bool RadioItem = false; // marked with the radio picture
  bool AutoCheck = false; // a click toggles Checked
  int GroupIndex = 0;     // radio items of a group exclude each other; -1: no group
  int ImageIndex = -1;
  TColor Color = clNone; // colours the normal caption when set
  int Height = -1;       // -1: the menu's ItemHeight
  std::intptr_t Tag = 0;
  TClickEvent OnClick;
  // Where the item lies in its level's window while shown; empty when scrolled out.
  TRect ItemRect;

  const std::string &Caption() const { return caption_; }
  void SetCaption(const std::string &caption);
  bool IsSeparator() const { return caption_ == "-"; }
  bool Checked() const { return checked_; }
  void SetChecked(bool checked);
  const TShortCut &ShortCut() const { return shortCut_; }
  void SetShortCut(TShortCut shortCut);

  // Takes the child (refused past the third level: the child is dropped, nullptr returned).
  TDDUIMenuItem *AddChild(std::unique_ptr<TDDUIMenuItem> child);
  TDDUIMenuItem *AddChild(const std::string &caption, TClickEvent onClick = {});
  int ChildCount() const { return int(children_.size()); }
  TDDUIMenuItem *Children(int index) const { return children_.at(std::size_t(index)).get(); }
  bool HasChildren() const { return !children_.empty(); }
  // The items that share the level: the parent's children, or the menu's items at the top.
  std::vector<TDDUIMenuItem *> Siblings() const;
  TDDUIMenuItem *Parent() const { return parent_; }
  int Level() const { return level_; }
  TTarvoPopupMenu *Menu() const { return menu_; }

private:
  friend class TTarvoPopupMenu;
  void Attach(TTarvoPopupMenu *menu, TDDUIMenuItem *parent, int level);
  void Changed();

  std::string caption_;
  bool checked_ = false;
  TShortCut shortCut_;
  std::vector<std::unique_ptr<TDDUIMenuItem>> children_;
  TDDUIMenuItem *parent_ = nullptr;
  int level_ = 0;
  TTarvoPopupMenu *menu_ = nullptr;
};

} // namespace tarvo::ddui
