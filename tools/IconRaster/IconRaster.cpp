// Build tool: renders the application icon's SVG source at one of its square sizes.
//   tarvo_iconraster SOURCE.svg OUTPUT.png SIZE DRAWN_SIZE
#include "platform/SvgRaster.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char **argv) {
  const double scale = argc == 5 ? std::atof(argv[3]) / std::atof(argv[4]) : 0;
  if (argc != 5 || !(scale > 0)) {
    std::fprintf(stderr, "usage: %s SOURCE.svg OUTPUT.png SIZE DRAWN_SIZE\n", argv[0]);
    return 2;
  }
  std::string error;
  if (!tarvo::platform::rasterizeSvg(argv[1], argv[2], error, scale)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return 0;
}
