#pragma once

// The gallery's sections. Each section file registers itself with one static object:
//
//   static const tarvo::preview::GallerySection section{
//       "Buttons", 10, {360, 200}, [](GalleryContext &ctx, ddui::TDduiParentControl *area) {
//         auto *b = new ddui::TDDUIButton(area);   // coordinates relative to area
//         ...
//       }};
//
// Sections are laid out by order, left to right, in rows that scroll; a section's area has the
// logical size it asks for, under its title.

#include "Controls/DDUI/DDUIForm.h"

#include <functional>
#include <string>
#include <vector>

namespace tarvo::preview {

class GalleryContext {
public:
  GalleryContext(ddui::TDDUIForm &form, std::string skinDir);

  ddui::TDDUIForm &Form() { return form_; }
  const std::string &SkinDir() const { return skinDir_; }
  // A skin of the application at the screen's density; a missing one is reported by the
  // gallery and gives an empty picture.
  ddui::TPngImage Skin(const std::string &name);
  // The body font of the gallery (dark text on the light face).
  ddui::TDduiFont TextFont() const;
  // Runs once the gallery window is shown, in the order added, with the section being built
  // in view: hovering, opening popups, taking pictures of other windows.
  void AfterShow(std::function<void()> step) { afterShow_.push_back({building_, std::move(step)}); }
  // Shows a copy of another window's face (an open menu, a drop list, a message box) inside
  // the area at (x, y), at the gallery's density. Call it from an AfterShow step, once that
  // window has drawn itself.
  void AddWindowPicture(ddui::TDduiControl *area, const ddui::TDDUIForm &window, int x, int y);
  // Keeps a window (or anything else) alive as long as the gallery.
  void Keep(std::shared_ptr<void> object) { kept_.push_back(std::move(object)); }

  const std::vector<std::string> &Missing() const { return missing_; }
  // The steps added from now on belong to the section of this index.
  void BuildingSection(int section) { building_ = section; }
  // Runs the steps, each after bringIntoView has shown its section where the user sees it.
  void RunAfterShow(const std::function<void(int section)> &bringIntoView);

private:
  ddui::TDDUIForm &form_;
  std::string skinDir_;
  struct Step {
    int section;
    std::function<void()> run;
  };
  std::vector<Step> afterShow_;
  int building_ = -1;
  std::vector<std::shared_ptr<void>> kept_;
  std::vector<std::string> missing_;
};

struct GallerySection {
  using Build = std::function<void(GalleryContext &, ddui::TDduiParentControl *area)>;
  GallerySection(std::string title, int order, ddui::TSize size, Build build);

  std::string Title;
  int Order;
  ddui::TSize Size;
  Build Builder;
};

// Every registered section, by order.
std::vector<const GallerySection *> GallerySections();

} // namespace tarvo::preview
