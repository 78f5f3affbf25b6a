// Build tool: turns a skin's SVG source into the PNG the application loads, or the icon's source
// into one of its square sizes.
//   tarvo_skinraster SOURCE.svg OUTPUT.png [SIZE]
#include "platform/SvgRaster.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char **argv) {
  const int size = argc == 4 ? std::atoi(argv[3]) : 0;
  if (argc < 3 || argc > 4 || (argc == 4 && size <= 0)) {
    std::fprintf(stderr, "usage: %s SOURCE.svg OUTPUT.png [SIZE]\n", argv[0]);
    return 2;
  }
  std::string error;
  if (!tarvo::platform::rasterizeSvg(argv[1], argv[2], error, size, size)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return 0;
}
