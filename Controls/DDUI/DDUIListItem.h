#pragma once

// The rows and columns of a list view. Items are made by the application and owned by the list
// once added; their rectangles are filled in at each drawing.

#include "DDUIType.h"

#include <string>
#include <vector>

namespace tarvo::ddui {

class TDDUIListView;

struct TDDUILvSubitem {
  std::string Caption;
  int ImageIndex = -1;
  TRect Rect{-1, -1, -1, -1};
  bool Truncated = false; // the text did not fit its rectangle
};

class TDDUILvItem {
public:
  std::string Caption() const { return caption_; }
  void SetCaption(const std::string &caption);
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int index);
  bool Selected() const { return selected_; }
  void SetSelected(bool on);
  void AddSubItem(const std::string &caption, int imageIndex = -1);
  std::vector<TDDUILvSubitem> &SubItems() { return subItems_; }
  const std::vector<TDDUILvSubitem> &SubItems() const { return subItems_; }

  void *Data = nullptr; // the application's, freed in OnItemDataDelete
  bool Enabled = true;
  bool Visible = true;
  bool Checked = false;
  TRect ItemRect{-1, -1, -1, -1};
  TRect TextRect{-1, -1, -1, -1};
  TRect CheckRect{-1, -1, -1, -1}; // empty without check boxes

private:
  friend class TDDUIListView;
  void Changed();

  TDDUIListView *owner_ = nullptr;
  std::string caption_;
  int imageIndex_ = -1;
  bool selected_ = false;
  std::vector<TDDUILvSubitem> subItems_;
};

struct TDDUILvHeadItem {
  std::string Caption;
  bool Visible = true;
  bool Enabled = true;
  int ImageIndex = -1;
  int Width = 100;
  bool Stretch = false;  // the first stretching column absorbs width changes of the list
  int SortDirection = 0; // 0 none, 1 up, 2 down
  bool ShowArrow = false;
  bool ShowCheckBox = false;
  bool Checked = false;
  // Filled in at each layout; the split is the grip right of the column that resizes it.
  TRect HeadRect{-1, -1, -1, -1};
  TRect CheckRect{-1, -1, -1, -1};
  TRect SplitRect{-1, -1, -1, -1};
};

} // namespace tarvo::ddui
