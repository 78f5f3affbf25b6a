#pragma once

// A page of HTML shown by the desktop's rich-text engine: a subset of HTML and CSS, with no
// scripts, no plug-ins and nothing fetched or read on the page's behalf (images it names are
// left out).

#include "Geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarvo::platform {

class RichTextPage {
public:
  RichTextPage();
  ~RichTextPage();
  RichTextPage(const RichTextPage &) = delete;
  RichTextPage &operator=(const RichTextPage &) = delete;

  // The page's bytes as its server sent them (UTF-8 unless the page says otherwise).
  void SetHtml(const std::string &bytes);
  // Whether the page has anything to show.
  bool HasBody() const;
  // The page laid out width logical pixels wide, without margins, on white: width x height
  // logical pixels at scale as 32-bit ARGB (non-premultiplied), row by row.
  std::vector<std::uint32_t> Render(int width, int height, double scale) const;
  // The address of the link at a logical point of the page laid out width wide; "" off links.
  std::string LinkAt(int width, Point point) const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

} // namespace tarvo::platform
