/*
 * Turns a JSON description of some lines of text into an SVG picture made of glyph outlines.
 * ParseLayout fills and checks a Layout; RenderSvg opens its font with FreeType, measures each
 * line, and then decomposes the glyphs through the callbacks of PathWriter. One PathWriter gathers
 * the path data of all lines, with its origin set anew before each glyph. Both functions report
 * failure by an empty optional and a message in error.
 */
#include "tools/lettering/Lettering.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

namespace lettering {

namespace {

// Code points of a UTF-8 line; a broken sequence reads as U+FFFD.
std::vector<char32_t> CodePoints(const std::string& text) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The high bits of the lead byte give the length of the sequence; 0 marks a byte that cannot
    // start one, such as a stray continuation byte.
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    // Checking the length against the end of the text keeps the loop below within the string. Only
    // one byte is skipped, so reading picks up again at the very next one.
    if (length == 0 || i + static_cast<size_t>(length) > text.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The mask strips the length bits: for C3 A9 it is 0x7F >> 2 = 0x1F, leaving 3, and (3 << 6) |
    // 0x29 = 0xE9. ASCII skips the mask, since 0x7F >> 1 would also drop bit 6 and turn 'A' into
    // 1.
    char32_t point = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    out.push_back(point);
    i += static_cast<size_t>(length);
  }
  return out;
}

// Collects one glyph's outline as SVG path data, moved to (originX, baselineY) and flipped to
// SVG's downward y.
struct PathWriter {
  std::ostringstream data;
  float originX = 0, baselineY = 0;

  // FreeType gives 26.6 fixed point with y upwards, hence the division by 64 and the subtraction.
  // With the origin at 10 and the baseline at 50, the vector (96, 128) becomes "11.50 48.00".
  void Point(const FT_Vector* v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f", originX + static_cast<float>(v->x) / 64.0f,
                  baselineY - static_cast<float>(v->y) / 64.0f);
    data << text;
  }
  // The four callbacks have the signatures FT_Outline_Funcs asks for; self is the PathWriter given
  // to FT_Outline_Decompose. Returning 0 lets the decomposition go on, any other value would stop
  // it.
  static int Move(const FT_Vector* to, void* self) {
    auto* w = static_cast<PathWriter*>(self);
    w->data << "M";
    w->Point(to);
    return 0;
  }
  static int Line(const FT_Vector* to, void* self) {
    auto* w = static_cast<PathWriter*>(self);
    w->data << "L";
    w->Point(to);
    return 0;
  }
  static int Conic(const FT_Vector* control, const FT_Vector* to, void* self) {
    auto* w = static_cast<PathWriter*>(self);
    w->data << "Q";
    w->Point(control);
    w->data << " ";
    w->Point(to);
    return 0;
  }
  static int Cubic(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* self) {
    auto* w = static_cast<PathWriter*>(self);
    w->data << "C";
    w->Point(c1);
    w->data << " ";
    w->Point(c2);
    w->data << " ";
    w->Point(to);
    return 0;
  }
};

struct FaceDeleter {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};
struct LibraryDeleter {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};

}  // namespace

std::optional<Layout> ParseLayout(const std::string& json, const std::string& fontsFolder, std::string& error) {
  // With exceptions off, malformed text yields a discarded value, which is not an object either,
  // so both cases end in the same error.
  const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
  if (!doc.is_object()) {
    error = "the layout is not a JSON object";
    return std::nullopt;
  }
  Layout layout;
  layout.width = doc.value("width", 0);
  layout.height = doc.value("height", 0);
  layout.fontFile = doc.value("font", std::string());
  if (!layout.fontFile.empty() && layout.fontFile[0] != '/') layout.fontFile = fontsFolder + "/" + layout.fontFile;
  // Keys that are absent leave the defaults of Layout in place.
  layout.fontSize = doc.value("fontSize", layout.fontSize);
  layout.lineHeight = doc.value("lineHeight", layout.lineHeight);
  layout.fill = doc.value("fill", layout.fill);
  layout.outline = doc.value("outline", layout.outline);
  layout.outlineWidth = doc.value("outlineWidth", layout.outlineWidth);
  if (doc.contains("lines") && doc["lines"].is_array())
    for (const auto& line : doc["lines"])
      if (line.is_string()) layout.lines.push_back(line.get<std::string>());
  // Entries of "lines" that are not strings were skipped above, so a list without a single string
  // fails here too. RenderSvg relies on there being at least one line.
  if (layout.width <= 0 || layout.height <= 0 || layout.fontFile.empty() || layout.lines.empty()) {
    error = "a layout needs width, height, font and lines";
    return std::nullopt;
  }
  return layout;
}

std::optional<std::string> RenderSvg(const Layout& layout, std::string& error) {
  FT_Library rawLibrary = nullptr;
  if (FT_Init_FreeType(&rawLibrary) != 0) {
    error = "FreeType does not start";
    return std::nullopt;
  }
  std::unique_ptr<FT_LibraryRec_, LibraryDeleter> library(rawLibrary);
  FT_Face rawFace = nullptr;
  if (FT_New_Face(library.get(), layout.fontFile.c_str(), 0, &rawFace) != 0) {
    error = "cannot read the font " + layout.fontFile;
    return std::nullopt;
  }
  // Declared after the library so that it is destroyed first: FT_Done_FreeType also frees the
  // faces still open, and releasing the face after that would free it twice.
  std::unique_ptr<FT_FaceRec_, FaceDeleter> face(rawFace);
  // Unhinted outlines at 64 units a pixel: positions stay exact at every size they are drawn at.
  FT_Set_Char_Size(face.get(), 0, static_cast<FT_F26Dot6>(layout.fontSize * 64), 72, 72);
  const bool kerning = FT_HAS_KERNING(face.get());

  FT_Outline_Funcs funcs{};
  funcs.move_to = PathWriter::Move;
  funcs.line_to = PathWriter::Line;
  funcs.conic_to = PathWriter::Conic;
  funcs.cubic_to = PathWriter::Cubic;

  // The block of lines sits centred; each baseline is placed from the font's ascent and descent.
  const float ascent = static_cast<float>(face->size->metrics.ascender) / 64.0f;
  // FreeType's descender is negative below the baseline; the sign is turned to get a height.
  const float descent = static_cast<float>(-face->size->metrics.descender) / 64.0f;
  const float blockHeight = layout.lineHeight * static_cast<float>(layout.lines.size() - 1) + ascent + descent;
  float baseline = (static_cast<float>(layout.height) - blockHeight) / 2 + ascent;

  PathWriter writer;
  for (const std::string& line : layout.lines) {
    const std::vector<char32_t> points = CodePoints(line);
    float advance = 0;
    FT_UInt previous = 0;
    // Centring needs the full width of the line, so a first pass only measures and notes pen
    // positions, and a second one draws.
    std::vector<std::pair<FT_UInt, float>> placed;  // glyph, pen x
    for (char32_t point : points) {
      const FT_UInt glyph = FT_Get_Char_Index(face.get(), point);
      // Index 0 is the font's missing glyph and also marks the start of a line; neither is kerned.
      // The kerning shifts the pen before the glyph is placed, so it changes the gap between the
      // pair.
      if (kerning && previous != 0 && glyph != 0) {
        FT_Vector delta;
        FT_Get_Kerning(face.get(), previous, glyph, FT_KERNING_UNFITTED, &delta);
        advance += static_cast<float>(delta.x) / 64.0f;
      }
      if (FT_Load_Glyph(face.get(), glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) {
        error = "cannot load a glyph of \"" + line + "\"";
        return std::nullopt;
      }
      placed.emplace_back(glyph, advance);
      advance += static_cast<float>(face->glyph->advance.x) / 64.0f;
      previous = glyph;
    }
    // The stroke is centred on the glyph edges and sticks out by half its width on each side. In a
    // width of 400, an advance of 392 with an outline of 10 makes 402 and is refused; with 8 it
    // just fits.
    if (advance + layout.outlineWidth > static_cast<float>(layout.width)) {
      error = "\"" + line + "\" is wider than the picture";
      return std::nullopt;
    }
    const float start = (static_cast<float>(layout.width) - advance) / 2;
    for (const auto& [glyph, penX] : placed) {
      // A face has a single glyph slot that each load overwrites, so the outlines from the
      // measuring pass are gone and must be loaded again.
      FT_Load_Glyph(face.get(), glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
      if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) continue;
      writer.originX = start + penX;
      writer.baselineY = baseline;
      FT_Outline_Decompose(&face->glyph->outline, &funcs, &writer);
      writer.data << "Z";
    }
    // A line of no characters draws nothing but still moves the baseline, leaving a blank row.
    baseline += layout.lineHeight;
  }

  const std::string path = writer.data.str();
  std::ostringstream svg;
  svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << layout.width << "px\" height=\"" << layout.height
      << "px\" viewBox=\"0 0 " << layout.width << " " << layout.height << "\">\n";
  // SVG paints in document order, so the stroked copy comes first and the fill then covers the
  // inner half of the stroke: an outlineWidth of 8 shows as a rim of 4 px.
  if (layout.outlineWidth > 0)
    svg << "  <path d=\"" << path << "\" fill=\"" << layout.outline << "\" stroke=\"" << layout.outline
        << "\" stroke-width=\"" << layout.outlineWidth << "\" stroke-linejoin=\"round\"/>\n";
  svg << "  <path d=\"" << path << "\" fill=\"" << layout.fill << "\"/>\n</svg>\n";
  return svg.str();
}

}  // namespace lettering
