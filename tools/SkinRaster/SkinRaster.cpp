// Build tool: turns a skin's SVG source into the PNG the application loads.
//   tarvo_skinraster SOURCE.svg OUTPUT.png
#include "platform/SvgRaster.h"

#include <cstdio>
#include <string>

int main(int argc, char **argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SOURCE.svg OUTPUT.png\n", argv[0]);
    return 2;
  }
  std::string error;
  if (!tarvo::platform::rasterizeSvg(argv[1], argv[2], error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return 0;
}
