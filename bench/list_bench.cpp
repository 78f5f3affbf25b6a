// A list view of 10,000 rows with a thumbnail column, against a plain QPainter window area of
// the same size, in one run:
//   list_bench [runs]          (QT_SCALE_FACTOR=2 list_bench for a dense screen)
// Measures one wheel step on the list (scroll, repaint of the list, push of its rectangle)
// against a QPainter fill of an image of the list's device size blitted onto a backing image,
// and the memory the 10,000 rows take (resident set before and after adding them). Prints
// medians, the ratio, and whether the goals hold: a wheel step under twice the peer, rows under
// 50 MB.
#include "BenchRun.h"
#include "BlitPeer.h"
#include "Controls/DDUI/DDUIForm.h"
#include "Controls/DDUI/DDUIImageList.h"
#include "Controls/DDUI/DDUIListItem.h"
#include "Controls/DDUI/DDUIListView.h"
#include "Controls/DDUI/DDUISkin.h"
#include "platform/Application.h"
#include "platform/SyntheticInput.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using namespace tarvo;
using namespace tarvo::ddui;
using bench::median;

namespace {

constexpr int kRows = 10000;
constexpr int kThumbnails = 100; // distinct 48 x 27 pictures, as an import of 100 files makes

long ResidentKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0)
      return std::atol(line.c_str() + 6);
  return -1;
}

void Skin(TDDUIListView &list, double scale) {
  LoadSkin(list.Imgitem, TARVO_SKIN_DIR, "listview_item", scale);
  list.ItemStateCount = 4;
  list.itemsplit = {5, 0, 15, 0};
  LoadSkin(list.ImgHeader, TARVO_SKIN_DIR, "listview_header", scale);
  list.HeaderStateCount = 4;
  list.headersplit = {4, 0, 56, 0};
  TDDUIScrollBarRes bar;
  LoadSkin(bar.ImgBack, TARVO_SKIN_DIR, "scrollbar_back", scale);
  bar.BackSplit = {0, 6, 0, 24};
  LoadSkin(bar.ImgSlider, TARVO_SKIN_DIR, "scrollbar_slider", scale);
  bar.SliderSplit = {0, 6, 0, 24};
  LoadSkin(bar.ImgBtnLT, TARVO_SKIN_DIR, "scrollbar_up", scale);
  LoadSkin(bar.ImgBtnRB, TARVO_SKIN_DIR, "scrollbar_down", scale);
  list.VerScrollRes = bar;
  list.Prepare();
}

TDDUIImageList Thumbnails() {
  TDDUIImageList thumbnails;
  thumbnails.ImgWidth = 48;
  thumbnails.ImgHeight = 27;
  for (int i = 0; i < kThumbnails; ++i)
    thumbnails.Add(SolidPng(48, 27, RGBColor(i * 2, 80 + i, 200 - i)));
  return thumbnails;
}

void AddRows(TDDUIListView &list) {
  list.BeginUpdate();
  for (int i = 0; i < kRows; ++i) {
    auto *item = new TDDUILvItem;
    item->SetCaption("holiday_clip_" + std::to_string(i) + ".mp4");
    item->SetImageIndex(i % kThumbnails);
    item->AddSubItem("00:0" + std::to_string(i % 10) + ":12");
    item->AddSubItem(std::to_string(10 + i % 900) + " MB");
    list.AddItem(item);
  }
  list.EndUpdate();
}

} // namespace

int main(int argc, char **argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Half the runs go down from a fifth of the rows: they never reach the end.
  const int runs = argc > 1 ? std::clamp(std::atoi(argv[1]), 2, kRows) : 200;
  int qtArgc = 1;
  platform::Application app(qtArgc, argv);

  TDDUIForm form;
  form.SetBounds(40, 40, 680, 520);
  form.CutPoint = TCutPoint::TcNone;
  auto *list = new TDDUIListView(&form);
  list->SetBounds(20, 20, 640, 480);
  list->ViewStyle = TViewStyle::TvsReport;
  list->Itemheight = 32;
  form.Show();
  Skin(*list, form.DeviceScale());
  TDDUIImageList thumbnails = Thumbnails();
  list->Imagelist = &thumbnails;
  for (const char *caption : {"File", "Duration", "Size"}) {
    auto *column = new TDDUILvHeadItem;
    column->Caption = caption;
    column->Width = caption[0] == 'F' ? 360 : 120;
    list->AddColumn(column);
  }
  const long before = ResidentKb();
  AddRows(*list);
  const long after = ResidentKb();
  form.RedrawAll();
  list->MakeVisible(list->Items(kRows / 5));

  const TDduiSurface &surface = form.Surface();
  const TRect area = surface.ToDevice(list->CachedRect());
  bench::FillAndBlitPeer peerWork(surface.Width(), surface.Height(), area.width(), area.height(),
                                  QColor(0xff, 0xff, 0xff), area.left, area.top);
  const platform::Point inside{list->Left() + 200, list->Top() + 200};
  std::vector<double> wheels, peers;
  for (int i = 0; i < runs; ++i) {
    const int offset = list->VerticalOffset();
    // Down for half the runs, each step bringing rows never drawn before into view, then back
    // up; interleaved with the peer so that both see the same load.
    const int delta = i < runs / 2 ? -120 : 120;
    wheels.push_back(bench::secondsOf([&] { platform::sendWheel(form.Window(), inside, delta); }) *
                     1e6);
    if (list->VerticalOffset() == offset) {
      std::fprintf(stderr, "the wheel did not scroll the list\n");
      return 1;
    }
    peers.push_back(bench::secondsOf(peerWork) * 1e6);
  }
  const double wheel = median(wheels), peer = median(peers);
  const double rowsMb = (after - before) / 1024.0;
  std::printf("list %dx%d logical (%dx%d device pixels), %d rows, %d thumbnails of 48x27; "
              "median over %d runs (microseconds)\n",
              list->Width(), list->Height(), area.width(), area.height(), kRows, kThumbnails, runs);
  std::printf("  one wheel step (scroll, repaint, push) : %9.1f\n", wheel);
  std::printf("  QPainter fill-and-blit of the area    : %9.1f\n", peer);
  std::printf("ratio wheel step / peer: %.2f (goal under 2: %s)\n", wheel / peer,
              wheel < 2 * peer ? "met" : "NOT met");
  std::printf("memory for %d rows: %.1f MB resident (goal under 50 MB: %s)\n", kRows, rowsMb,
              rowsMb < 50 ? "met" : "NOT met");
  return 0;
}
