#pragma once

#include "core/PngImage.h"

#include <string>
#include <vector>

namespace tarvo::ddui {

enum class TDDUIImageType { DuiUnknown, DuiICON, DuiBMP, DuiJPG, DuiGIF, DuiPNG };

// A picture of any kind the desktop reads, kept as its bytes and decoded to RGB+alpha.
class TDDImageItem {
public:
  // Takes a copy; the format follows the kind (icon, JPEG, bitmap, PNG); any other kind keeps
  // the previous format. Returns false, leaving the item unchanged, for unreadable data.
  bool SetPicture(const std::string &bytes);
  bool LoadFromFile(const std::string &path);
  const TPngImage &Picture() const { return picture_; }
  int Width() const { return picture_.Width(); }
  int Height() const { return picture_.Height(); }
  TDDUIImageType Format() const { return format_; }
  int Tag = 0;
  std::string Comment;

private:
  TPngImage picture_;
  TDDUIImageType format_ = TDDUIImageType::DuiUnknown;
};

class TDDUIImageStorage {
public:
  std::vector<TDDImageItem> Images;
  // The picture of an item, or an empty image past the end.
  const TPngImage &Picture(int index) const;
};

TDDUIImageType DetectImageType(const std::string &bytes);

} // namespace tarvo::ddui
