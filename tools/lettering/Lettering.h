#pragma once
// Words set in one of our installed fonts and written as SVG outlines, so that text meant to
// be part of a picture (a panel's explanation) is drawn by the same renderer as the art,
// crisp at any size, with no text support in SVG needed.

#include <optional>
#include <string>
#include <vector>

namespace lettering {

struct Layout {
  int width = 0, height = 0;        // the picture's size in px
  std::string fontFile;             // TrueType file
  float fontSize = 40;              // px per em
  float lineHeight = 50;            // px between baselines
  std::string fill = "#ffffff";
  std::string outline = "#1f1566";
  float outlineWidth = 0;           // px; 0 draws no outline
  std::vector<std::string> lines;   // UTF-8, each centred in the picture
};

// Reads a layout from its JSON text; fontsFolder is prepended to a relative font file.
std::optional<Layout> ParseLayout(const std::string& json, const std::string& fontsFolder, std::string& error);

// The SVG picture of the layout's lines, centred as a block, or nothing when the font cannot
// be read or a line is wider than the picture.
std::optional<std::string> RenderSvg(const Layout& layout, std::string& error);

}  // namespace lettering
