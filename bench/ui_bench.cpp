// The skinned window against a plain QPainter window of the same size, in one run:
//   ui_bench [skin folder] [runs]
// Measures a full RedrawAll of an 880 x 561 skinned main window (skin, caption buttons, logo,
// title, controls, push) and a single caption-button state change (one rectangle pushed), and
// as the peer a QPainter fill of an 880 x 561 image blitted onto the window's backing image.
// Prints medians and the ratio of the full redraw to the peer.
#include "BenchRun.h"
#include "BlitPeer.h"
#include "Controls/DDUI/DDUIForm.h"
#include "core/PngImage.h"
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

bool Load(ddui::TPngImage &png, const std::string &dir, const char *name) {
  if (png.LoadFromFile(dir + "/" + name + ".png"))
    return true;
  std::fprintf(stderr, "cannot read %s/%s.png\n", dir.c_str(), name);
  return false;
}

} // namespace

int main(int argc, char **argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const std::string skins = argc > 1 ? argv[1] : TARVO_SKIN_DIR;
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200;
  int qtArgc = 1;
  platform::Application app(qtArgc, argv);

  ddui::TDDUIForm form;
  ddui::TPngImage skin;
  if (!Load(skin, skins, "main") || !Load(form.ImgBtnClose, skins, "btn_close") ||
      !Load(form.ImgBtnMin, skins, "btn_min") || !Load(form.ImgBtnMax, skins, "btn_max") ||
      !Load(form.ImgBtnRestore, skins, "btn_restore") ||
      !Load(form.ImgBtnMenu, skins, "btn_menu") || !Load(form.ImgLogo, skins, "logo"))
    return 1;
  form.SetBounds(0, 0, 880, 561);
  form.OutAlphaBox = {6, 6, 6, 6};
  form.FormSplit = {345, 70, 370, 528};
  form.SetCaption("Tarvo Video Converter");
  form.SetImgForm(skin);
  form.SetUseSkin(true);
  form.Show();

  ddui::TDFButton *close = form.Button("BtnClose");
  const platform::Point over{close->Left() + 5, close->Top() + 5}, away{400, 300};
  bool inside = false;
  bench::FillAndBlitPeer peerWork(880, 561, 880, 561, QColor(0x2f, 0x74, 0xc0));
  // Interleaved, so that both sides see the same load on the machine.
  std::vector<double> redraws, changes, peers;
  for (int i = 0; i < runs; ++i) {
    redraws.push_back(Micros([&] { form.RedrawAll(); }));
    changes.push_back(Micros([&] {
      inside = !inside;
      platform::sendMouseMove(form.Window(), inside ? over : away);
    }));
    peers.push_back(Micros(peerWork));
  }
  const double redraw = median(redraws), stateChange = median(changes), peer = median(peers);

  std::printf("median over %d runs (microseconds)\n", runs);
  std::printf("  RedrawAll 880x561 skinned window : %9.1f\n", redraw);
  std::printf("  caption button state change      : %9.1f\n", stateChange);
  std::printf("  QPainter fill-and-blit (peer)    : %9.1f\n", peer);
  std::printf("ratio RedrawAll / peer: %.2f (target <= 2)\n", redraw / peer);
  std::printf("ratio state change / peer: %.3f\n", stateChange / peer);
  return 0;
}
