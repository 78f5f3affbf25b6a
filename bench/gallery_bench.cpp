// The gallery window, which holds every control of the toolkit, against a plain QPainter window
// of the same size, in one run:
//   gallery_bench [runs]          (QT_SCALE_FACTOR=2 gallery_bench for a dense screen)
// Measures a full RedrawAll (skin, every control, push), a hover change on one button (its
// rectangle redrawn and pushed), and as the peer a QPainter fill of an image of the window's
// device size blitted onto a backing image. Prints medians and the ratios to the peer.
#include "BenchRun.h"
#include "BlitPeer.h"
#include "Preview/Gallery.h"
#include "platform/Application.h"
#include "platform/SyntheticInput.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace tarvo;
using bench::median;

namespace {

double Micros(const std::function<void()> &work) {
  return bench::secondsOf(work) * 1e6;
}

ddui::TDduiControl *FirstByKind(ddui::TDduiControl *root, const char *prefix) {
  for (ddui::TDduiControl *child : root->Children()) {
    if (child->Name.rfind(prefix, 0) == 0)
      return child;
    if (auto *found = FirstByKind(child, prefix))
      return found;
  }
  return nullptr;
}

} // namespace

int main(int argc, char **argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
  int qtArgc = 1;
  platform::Application app(qtArgc, argv);
  std::string error;
  preview::Gallery gallery =
      preview::MakeGallery(TARVO_SKIN_DIR, preview::GalleryFit::Screen, error);
  if (!gallery.Form) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  preview::ShowGallery(gallery);
  ddui::TDDUIForm &form = *gallery.Form;
  const ddui::TDduiSurface &surface = form.Surface();
  // The first card's area: a point inside it and one on the bare face.
  ddui::TDduiControl *card = FirstByKind(&form, "Section ");
  const platform::Point over{card->Left() + 60, card->Top() + 45}, away{6, form.Height() / 2};

  bench::FillAndBlitPeer peerWork(surface.Width(), surface.Height(), surface.Width(),
                                  surface.Height(), QColor(0x2f, 0x74, 0xc0));
  bool inside = false;
  std::vector<double> redraws, hovers, peers;
  // Interleaved, so that both sides see the same load on the machine.
  for (int i = 0; i < runs; ++i) {
    redraws.push_back(Micros([&] { form.RedrawAll(); }));
    hovers.push_back(Micros([&] {
      inside = !inside;
      platform::sendMouseMove(form.Window(), inside ? over : away);
    }));
    peers.push_back(Micros(peerWork));
  }
  const double redraw = median(redraws), hover = median(hovers), peer = median(peers);
  std::printf("gallery %dx%d logical, %dx%d device pixels; median over %d runs (microseconds)\n",
              form.Width(), form.Height(), surface.Width(), surface.Height(), runs);
  std::printf("  RedrawAll of the gallery         : %9.1f\n", redraw);
  std::printf("  hover change on one button       : %9.1f\n", hover);
  std::printf("  QPainter fill-and-blit (peer)    : %9.1f\n", peer);
  std::printf("ratio RedrawAll / peer: %.2f\n", redraw / peer);
  std::printf("ratio hover change / peer: %.3f\n", hover / peer);
  return 0;
}
