// Build tool: turns a skin's SVG source into the PNGs the application loads, one per screen
// density: OUTDIR/NAME.png, OUTDIR/NAME@1.25x.png, ... OUTDIR/NAME@3x.png.
//   tarvo_skinraster SOURCE.svg OUTDIR NAME
#include "Controls/DDUI/DDUISkin.h"
#include "platform/SvgRaster.h"

#include <cstdio>
#include <string>

int main(int argc, char **argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s SOURCE.svg OUTDIR NAME\n", argv[0]);
    return 2;
  }
  const std::string source = argv[1], dir = argv[2], name = argv[3];
  const tarvo::platform::SvgStrip strip = tarvo::platform::svgStripOf(source);
  for (double scale : tarvo::ddui::kSkinScales) {
    std::string error;
    const std::string png = dir + "/" + tarvo::ddui::SkinFileName(name, scale);
    if (!tarvo::platform::rasterizeSvg(source, png, error, scale, strip)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
