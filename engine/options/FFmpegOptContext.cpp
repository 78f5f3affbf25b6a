/*
 * Keeps library options as an ordered list of key and value pairs, found by a linear scan. A key
 * keeps the position where it was first given; Set and Append change only its value.
 */
#include "engine/options/FFmpegOptContext.h"

namespace tarvo {

void TOptionDict::Set(const std::string &key, const std::string &value) {
  for (auto &entry : entries_)
    if (entry.first == key) {
      entry.second = value;
      return;
    }
  entries_.emplace_back(key, value);
}

void TOptionDict::Append(const std::string &key, const std::string &value) {
  for (auto &entry : entries_)
    if (entry.first == key) {
      entry.second += value;
      return;
    }
  entries_.emplace_back(key, value);
}

const std::string *TOptionDict::Find(const std::string &key) const {
  for (const auto &entry : entries_)
    if (entry.first == key)
      return &entry.second;
  return nullptr;
}

} // namespace tarvo
