/*
 * Runs a drag of a list's selected rows as a small state machine: Arm records the press, Starts
 * tells the caller when the pointer has moved far enough, Start makes the drag active, Move
 * follows the pointer and End forgets it all. MakePicture builds the translucent card stack once
 * into its own surface, and Draw blends it at PictureRect while the drag is active.
 * MoveSelectedBefore reorders the item list on drop.
 */
#include "DDUIRowDrag.h"
#include "DDUIImage.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace tarvo::ddui {

namespace {

// Alpha given to every painted pixel of the drag picture: 128 of 255, about half opaque.
constexpr unsigned kPictureAlpha = 128;
constexpr std::uint32_t kRowRim = 0xFF8AA2BF;

} // namespace

void TDduiRowDrag::Arm(TPoint press, TPoint grab) {
  press_ = pointer_ = press;
  grab_ = grab;
  armed_ = true;
  active_ = false;
}

// The drag can start only once per arm, and only after the pointer moves more than kStartDistance
// pixels along either axis from the press.
bool TDduiRowDrag::Starts(TPoint pointer) const {
  return armed_ && !active_ &&
         (std::abs(pointer.x - press_.x) > kStartDistance ||
          std::abs(pointer.y - press_.y) > kStartDistance);
}

void TDduiRowDrag::End() {
  armed_ = active_ = false;
  picture_ = {};
}

void TDduiRowDrag::MakePicture(const std::vector<const TDDUILvItem *> &selected,
                               const TLook &look) {
  if (selected.empty())
    return;
  const int shown = std::min<int>(int(selected.size()), kMostRowsShown);
  // Each card sits a third of a row below the previous one. Rows 24 high with three selected give
  // a step of 8 and a picture 24 + 2 * 8 = 40 high.
  const int step = look.Row.height / 3;
  pictureSize_ = {look.Row.width, look.Row.height + std::max(0, shown - 1) * step};
  picture_.Scale = look.Scale;
  picture_.SetSize(picture_.ToDevice(pictureSize_.width), picture_.ToDevice(pictureSize_.height));
  // Cleared to fully transparent, so the space beside the offset cards stays see-through after the
  // alpha pass below.
  picture_.Clear(0);
  // Cards from the back to the front; only the front one, wholly seen, holds a caption.
  const TRect front = TRect::fromSize(0, (shown - 1) * step, look.Row.width, look.Row.height);
  for (int i = 0; i < shown; ++i) {
    const TRect row = TRect::fromSize(0, i * step, look.Row.width, look.Row.height);
    // Each card is a one-pixel rim with its fill one pixel inside, drawn back to front so that
    // later cards cover earlier ones.
    FillSurfaceRect(picture_, row, kRowRim);
    FillSurfaceRect(picture_, {row.left + 1, row.top + 1, row.right - 1, row.bottom - 1},
                    OpaqueArgb(look.Color));
  }
  const TRect text{front.left + look.MarginText, front.top, front.right - 4, front.bottom};
  DrawSurfaceText(picture_, look.Font, text,
                  platform::tfLeft | platform::tfVCenter | platform::tfSingleLine |
                      platform::tfEndEllipsis | platform::tfNoPrefix,
                  selected.front()->Caption());
  // With twelve selected, ten cards are drawn and 12 is written at the right of the front card.
  if (int(selected.size()) > kMostRowsShown) {
    TDduiFont count = look.Font;
    count.bold = true;
    count.pointSize = 12;
    count.color = RGBColor(255, 0, 0);
    DrawSurfaceText(picture_, count, text,
                    platform::tfRight | platform::tfVCenter | platform::tfSingleLine,
                    std::to_string(selected.size()));
  }
  // Translucent where the rows are; see-through elsewhere.
  for (int y = 0; y < picture_.Height(); ++y)
    for (std::uint32_t *p = picture_.Row(y), *end = p + picture_.Width(); p != end; ++p)
      if (*p >> 24)
        *p = (*p & 0x00FFFFFF) | (kPictureAlpha << 24);
}

TRect TDduiRowDrag::PictureRect() const {
  // Subtracting the grab offset keeps the picture under the pointer at the same spot where the row
  // was pressed.
  return TRect::fromSize(pointer_.x - grab_.x, pointer_.y - grab_.y, pictureSize_.width,
                         pictureSize_.height);
}

void TDduiRowDrag::Draw(TDduiSurface &surface) const {
  if (!active_ || picture_.Empty())
    return;
  const TRect at = surface.ToDevice(PictureRect());
  picture_.DrawTo(surface, at.left, at.top, picture_.BoundsRect(), TSurfaceCombine::scBlend);
}

void MoveSelectedBefore(std::vector<std::unique_ptr<TDDUILvItem>> &items,
                        const TDDUILvItem *target) {
  // A null or absent target leaves at on the end, so all selected items move to the back. Example:
  // A B* C D* E with target C gives A B* D* C E.
  auto at =
      std::find_if(items.begin(), items.end(), [&](const auto &i) { return i.get() == target; });
  // A selected target moves with the others: they land where the next unselected item starts.
  at = std::find_if(at, items.end(), [](const auto &i) { return !i->Selected(); });
  // Selected items before the landing place go to its front, those after it to its back.
  std::stable_partition(items.begin(), at, [](const auto &i) { return !i->Selected(); });
  std::stable_partition(at, items.end(), [](const auto &i) { return i->Selected(); });
}

} // namespace tarvo::ddui
