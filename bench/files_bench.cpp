// Opening the File page of the main window over a converted-file list of 5,000 lines whose files
// exist, against the least work that yields the same list: reading the list file with a plain
// loop (UTF-16 to UTF-8, split at the last "=", one existence test per file).
//
//   files_bench [work folder] [runs]
//
// Ours is timed from reading output.txt to the page drawn in the window's surface, on a fresh
// window each run (the page is made on first use); the window's own start is not counted.

#include "BenchRun.h"
#include "app/FrmFile.h"
#include "app/FrmMain.h"
#include "core/TextFile.h"
#include "platform/Application.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

using namespace tarvo;
namespace fs = std::filesystem;

constexpr int kLines = 5000;

// output.txt as the program writes it: UTF-16LE with a byte-order mark, CR LF.
std::string makeList(const std::string &folder) {
  const std::string files = folder + "/converted/";
  fs::create_directories(files);
  std::string text;
  for (int i = 0; i < kLines; ++i) {
    const std::string path = files + "clip " + std::to_string(i) + "_(new).mp4";
    if (!fs::exists(path))
      std::ofstream(path) << "x";
    text += path + "=00:01:" + std::to_string(10 + i % 50) + "|" + std::to_string(1 + i % 900) +
            ".25 MB\r\n";
  }
  const std::string list = folder + "/config/Tarvo Video Converter/output.txt";
  fs::create_directories(fs::path(list).parent_path());
  std::ofstream(list, std::ios::binary) << app::encodeText(text, app::TextEncoding::Utf16LeBom);
  return list;
}

// The peer: one pass over the file's bytes, code units to UTF-8, lines split at the last "=",
// a stat per file; answers the number of files found.
int readPlainly(const std::string &list) {
  std::ifstream in(list, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int found = 0;
  std::string line;
  auto finishLine = [&] {
    const std::size_t equals = line.rfind('=');
    struct stat info;
    if (equals != std::string::npos && ::stat(line.substr(0, equals).c_str(), &info) == 0)
      ++found;
    line.clear();
  };
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
    const unsigned unit = std::uint8_t(bytes[i]) | std::uint8_t(bytes[i + 1]) << 8;
    if (unit == '\n')
      finishLine();
    else if (unit == '\r')
      continue;
    else if (unit < 0x80)
      line += char(unit);
    else if (unit < 0x800)
      line += {char(0xC0 | unit >> 6), char(0x80 | (unit & 0x3F))};
    else
      line +=
          {char(0xE0 | unit >> 12), char(0x80 | (unit >> 6 & 0x3F)), char(0x80 | (unit & 0x3F))};
  }
  return found;
}

} // namespace

int main(int argc, char **argv) {
  const std::string folder = argc > 1 ? argv[1] : "/tmp/tarvo-files-bench";
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
  const std::string list = makeList(folder);
  int qtArgc = 1;
  char name[] = "files_bench";
  char *qtArgv[] = {name, nullptr};
  platform::Application application(qtArgc, qtArgv);

  std::vector<double> ours, peer;
  for (int run = 0; run < runs; ++run) {
    app::AppState state;
    if (app::PrepareApplication(state, TARVO_APP_DIR "/tarvo", TARVO_APP_DIR "/", {}) !=
        app::StartResult::Ready) {
      std::fprintf(stderr, "files_bench: the application folder %s is not usable\n", TARVO_APP_DIR);
      return 1;
    }
    app::TFrmMain window(state, TARVO_APP_DIR "/skins");
    window.Show();
    platform::Application::processEvents();
    int shown = 0;
    ours.push_back(bench::secondsOf([&] {
      state.Outputs.load(list);
      window.SelectTab(app::pgFile);
      window.Form().RedrawAll();
      shown = window.FilePage()->listfile->Count();
    }));
    int found = 0;
    peer.push_back(bench::secondsOf([&] { found = readPlainly(list); }));
    if (shown != kLines || found != kLines) {
      std::fprintf(stderr, "files_bench: %d lines shown, %d found by the peer, of %d\n", shown,
                   found, kLines);
      return 1;
    }
  }
  const double o = bench::median(ours), p = bench::median(peer);
  std::printf("%d lines, %d runs\n%-28s %10.2f ms\n%-28s %10.2f ms\n%-28s %10.2f\n", kLines, runs,
              "files page opened (median)", o * 1000, "plain loop (median)", p * 1000,
              "ratio ours/peer", o / p);
  return 0;
}
