// vantor-lettering FONTS_FOLDER OUTPUT.svg LAYOUT.json: sets the layout's lines in its font and
// writes them as an SVG picture of outlines.

#include <cstdio>
#include <fstream>
#include <sstream>

#include "tools/lettering/Lettering.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: vantor-lettering FONTS_FOLDER OUTPUT.svg LAYOUT.json\n");
    return 2;
  }
  std::ifstream in(argv[3], std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  auto layout = in ? lettering::ParseLayout(text.str(), argv[1], error) : std::nullopt;
  if (!in) error = "cannot read the layout";
  auto svg = layout ? lettering::RenderSvg(*layout, error) : std::nullopt;
  if (!svg) {
    std::fprintf(stderr, "vantor-lettering: %s: %s\n", argv[3], error.c_str());
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << *svg;
  if (!out) {
    std::fprintf(stderr, "vantor-lettering: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
