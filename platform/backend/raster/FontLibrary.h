#pragma once
// The game's three font roles mapped to fonts installed on the system: "bold" and "title" to
// a heavy face with tabular digits, "regular" to a plain face, DejaVu Sans Bold when neither
// is installed. Fonts are found at run time under a fonts folder and set to the point size
// whose line height is the pixel height asked for. Each file is open once and changes size
// as asked: an open font holds its shaping tables and a glyph cache, and text that grows
// through a scale tween asks for every size on the way, so a font kept open per size would
// pile up megabytes.

#include <SDL_ttf.h>

#include <map>
#include <set>
#include <string>

namespace raster {

class FontLibrary {
 public:
  explicit FontLibrary(const std::string& fontsFolder = "/usr/share/fonts");
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // The font file chosen for a role (unknown roles read as "bold"); empty when none exists.
  std::string FileFor(const std::string& role) const;
  // A font of the role whose line height is about lineHeightPixels, or nullptr; it keeps that
  // size until the next call.
  TTF_Font* Open(const std::string& role, int lineHeightPixels);
  void Clear();

 private:
  struct Face {
    std::string file;
    float lineHeightPerPoint = 0;  // measured once per file
  };
  struct OpenFont {
    TTF_Font* font = nullptr;
    int points = 0;
  };
  Face* FaceFor(const std::string& role);

  bool ttfReady_ = false;
  std::map<std::string, std::string> installed_;  // file name -> full path
  std::map<std::string, Face> faces_;             // role -> face
  std::map<std::string, OpenFont> open_;  // by file
  std::set<std::string> reported_;
};

}  // namespace raster
