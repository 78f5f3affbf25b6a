// Opens a skinned window with its caption buttons and a few controls, or renders it to a PNG.
//
//   tarvo_preview [--window main|dialog | --gallery] [--skins DIR] [--snapshot FILE]
//                 [--hover BUTTON] [--focus CONTROL] [--pointer X,Y] [--backdrop RRGGBB]
//                 [--quit-after MS]
//                 [--ready FILE]
//
// --gallery shows every control of the toolkit in its states instead of a window design.
// --snapshot renders the window's face to FILE and exits; it needs no display.
// With --gallery the snapshot holds every row of sections, not only those a screen shows.
// --hover BUTTON (BtnClose, BtnMax, BtnMin, BtnMenu, DemoButton) shows that control hovered.
// --focus CONTROL (DemoEdit, DemoCombo) focuses it: the edit shows a selection, the combo box
// opens its list.
// --pointer X,Y moves the real pointer to a screen point once the window is shown.
// --backdrop RRGGBB fills the screen behind the window with a colour, to judge the shadow.
// --ready FILE is created once the window has been shown (and the pointer moved) for a while,
// so that a script knows when to take a screenshot.
#include "Gallery.h"
#include "PreviewWindow.h"

#include "Controls/DDUI/DDUICombobox.h"
#include "Controls/DDUI/DDUIEdit.h"
#include "Controls/DDUI/DDUIImage.h"
#include "platform/Application.h"
#include "platform/SyntheticInput.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

using namespace tarvo;

namespace {

struct Options {
  preview::WindowKind kind = preview::WindowKind::Main;
  bool gallery = false;
  std::string skins = TARVO_SKIN_DIR;
  std::string snapshot;
  std::string hover;
  std::string focus; // a control to focus; a combo box also opens its list
  std::optional<platform::Point> pointer;
  int quitAfter = 0;
  std::string ready;
  std::optional<unsigned> backdrop;
};

bool Parse(int argc, char **argv, Options &o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--window" && hasValue) {
      const std::string v = argv[++i];
      if (v != "main" && v != "dialog")
        return false;
      o.kind = v == "main" ? preview::WindowKind::Main : preview::WindowKind::Dialog;
    } else if (a == "--gallery") {
      o.gallery = true;
    } else if (a == "--skins" && hasValue) {
      o.skins = argv[++i];
    } else if (a == "--snapshot" && hasValue) {
      o.snapshot = argv[++i];
    } else if (a == "--focus" && hasValue) {
      o.focus = argv[++i];
    } else if (a == "--hover" && hasValue) {
      o.hover = argv[++i];
    } else if (a == "--pointer" && hasValue) {
      platform::Point p;
      if (std::sscanf(argv[++i], "%d,%d", &p.x, &p.y) != 2)
        return false;
      o.pointer = p;
    } else if (a == "--backdrop" && hasValue) {
      unsigned rgb = 0;
      if (std::sscanf(argv[++i], "%6x", &rgb) != 1)
        return false;
      o.backdrop = rgb;
    } else if (a == "--ready" && hasValue) {
      o.ready = argv[++i];
    } else if (a == "--quit-after" && hasValue) {
      o.quitAfter = std::atoi(argv[++i]);
    } else {
      return false;
    }
  }
  return true;
}

// A plain window over the whole screen in one colour.
class Backdrop : private platform::WindowEvents {
public:
  explicit Backdrop(unsigned rgb) : window_(*this, platform::WindowKind::Plain) {
    const platform::Size screen = platform::screenSize();
    ddui::TDduiSurface face(screen.width, screen.height);
    face.Clear(0xFF000000u | rgb);
    window_.setGeometry({0, 0, screen.width, screen.height});
    window_.push(face.Bits(), face.Width(), face.Height());
    window_.show();
  }

private:
  platform::Window window_;
};

ddui::TDduiControl *FindByName(ddui::TDduiControl *root, const std::string &name) {
  if (root->Name == name)
    return root;
  for (ddui::TDduiControl *child : root->Children())
    if (auto *found = FindByName(child, name))
      return found;
  return nullptr;
}

} // namespace

int main(int argc, char **argv) {
  Options options;
  if (!Parse(argc, argv, options)) {
    std::fprintf(
        stderr,
        "usage: %s [--window main|dialog | --gallery] [--skins DIR] [--snapshot FILE] "
        "[--hover BUTTON] [--focus CONTROL] [--pointer X,Y] [--backdrop RRGGBB] [--quit-after MS] "
        "[--ready FILE]\n",
        argv[0]);
    return 2;
  }
  if (!options.snapshot.empty())
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  platform::Application app(argc, argv);
  std::string error;
  preview::Gallery gallery;
  std::unique_ptr<ddui::TDDUIForm> window;
  if (options.gallery)
    gallery = preview::MakeGallery(
        options.skins,
        options.snapshot.empty() ? preview::GalleryFit::Screen : preview::GalleryFit::Whole, error);
  else
    window = preview::MakePreviewWindow(options.kind, options.skins, error);
  ddui::TDDUIForm *form = options.gallery ? gallery.Form.get() : window.get();
  if (!form) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  form->OnClose = [](ddui::TDDUIForm *) { platform::Application::quit(0); };
  std::unique_ptr<Backdrop> backdrop;
  if (options.backdrop)
    backdrop = std::make_unique<Backdrop>(*options.backdrop);
  if (options.gallery) {
    preview::ShowGallery(gallery);
    for (const std::string &name : gallery.Context->Missing())
      std::fprintf(stderr, "missing skin %s\n", name.c_str());
  } else {
    form->Show();
  }
  form->Window().raise();
  if (!options.hover.empty()) {
    ddui::TDduiControl *target = FindByName(form, options.hover);
    if (!target) {
      std::fprintf(stderr, "no control named %s\n", options.hover.c_str());
      return 1;
    }
    const ddui::TPoint p = target->ToTopLayer({target->Width() / 2, target->Height() / 2});
    platform::sendMouseMove(form->Window(), {p.x, p.y});
  }
  if (!options.focus.empty()) {
    ddui::TDduiControl *target = FindByName(form, options.focus);
    if (!target) {
      std::fprintf(stderr, "no control named %s\n", options.focus.c_str());
      return 1;
    }
    form->SetFocusedControl(target);
    if (auto *edit = dynamic_cast<ddui::TDDUIEdit *>(target)) {
      edit->SetSelStart(6);
      edit->SetSelLength(11);
    }
    if (auto *combo = dynamic_cast<ddui::TDDUICombobox *>(target))
      combo->DropDown();
  }
  if (!options.snapshot.empty()) {
    if (!ddui::SurfaceToPng(form->Surface()).SaveToFile(options.snapshot)) {
      std::fprintf(stderr, "cannot write %s\n", options.snapshot.c_str());
      return 1;
    }
    return 0;
  }
  platform::Timer ready([&] {
    if (FILE *f = std::fopen(options.ready.c_str(), "w"))
      std::fclose(f);
  });
  platform::Timer pointer([&] {
    platform::moveCursor(*options.pointer);
    if (!options.ready.empty())
      ready.start(700, true);
  });
  if (options.pointer)
    pointer.start(300, true);
  else if (!options.ready.empty())
    ready.start(1000, true);
  platform::Timer quit([] { platform::Application::quit(0); });
  if (options.quitAfter > 0)
    quit.start(options.quitAfter, true);
  return app.exec();
}
