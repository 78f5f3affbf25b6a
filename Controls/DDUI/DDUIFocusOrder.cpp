/*
 * Splits a control's children into those with a TabOrder of 0 or more and the rest, orders the
 * first group stably by TabOrder, and arranges the rest into rows before joining the two lists.
 */
#include "DDUIFocusOrder.h"

#include <algorithm>

namespace tarvo::ddui {

namespace {

bool LeftThenTop(const TDduiControl *a, const TDduiControl *b) {
  return a->Left() != b->Left() ? a->Left() < b->Left() : a->Top() < b->Top();
}

void SortInReadingOrder(std::vector<TDduiControl *> &controls) {
  std::stable_sort(controls.begin(), controls.end(), [](const auto *a, const auto *b) {
    return a->Top() != b->Top() ? a->Top() < b->Top() : a->Left() < b->Left();
  });
  // Sorting by top first makes each row a run. A row ends at the first control whose middle
  // reaches the starter's bottom, e.g. starter top 10, height 20: a control at top 12, height 30
  // (middle 27) joins.
  for (auto row = controls.begin(); row != controls.end();) {
    const int bottom = (*row)->Top() + (*row)->Height();
    auto next = std::find_if(row + 1, controls.end(), [bottom](const TDduiControl *c) {
      return c->Top() + c->Height() / 2 >= bottom;
    });
    std::stable_sort(row, next, LeftThenTop);
    row = next;
  }
}

} // namespace

std::vector<TDduiControl *> FocusOrder(const TDduiControl *parent) {
  std::vector<TDduiControl *> ordered, rest;
  for (TDduiControl *child : parent->Children())
    (child->TabOrder >= 0 ? ordered : rest).push_back(child);
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const auto *a, const auto *b) { return a->TabOrder < b->TabOrder; });
  SortInReadingOrder(rest);
  ordered.insert(ordered.end(), rest.begin(), rest.end());
  return ordered;
}

} // namespace tarvo::ddui
