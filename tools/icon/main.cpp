// vantor-icon OUT.png SIZE BACKGROUND INSET TILE.svg...: the app's icon made from our own art.
// The tiles (four jewels) are rasterised at their final size and laid out two by two, inset
// from the edges by INSET times SIZE; BACKGROUND is a colour such as "#161043" filling the
// square (a maskable icon, cropped to any shape) or "none" (transparent, drawn as it is).

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool ParseColour(const std::string& text, SDL_Color& colour) {
  if (text.size() != 7 || text[0] != '#') return false;
  const unsigned long value = std::strtoul(text.c_str() + 1, nullptr, 16);
  colour = {static_cast<Uint8>(value >> 16), static_cast<Uint8>(value >> 8), static_cast<Uint8>(value), 255};
  return true;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "vantor-icon: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 9) {
    std::fprintf(stderr, "usage: vantor-icon OUT.png SIZE BACKGROUND INSET TILE.svg TILE.svg TILE.svg TILE.svg\n");
    return 2;
  }
  const std::string out = argv[1], background = argv[3];
  const int size = std::atoi(argv[2]);
  const double inset = std::atof(argv[4]);
  SDL_Color colour{0, 0, 0, 0};
  if (size < 16 || inset < 0 || inset >= 0.5 || (background != "none" && !ParseColour(background, colour)))
    return Fail("bad size, inset or colour");

  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
  if (icon == nullptr) return Fail(SDL_GetError());
  SDL_FillRect(icon, nullptr, SDL_MapRGBA(icon->format, colour.r, colour.g, colour.b, colour.a));

  // Two by two tiles with a small gap, as four cells of the board.
  const int inner = size - 2 * static_cast<int>(inset * size);
  const int gap = inner / 24, tile = (inner - gap) / 2, origin = (size - (2 * tile + gap)) / 2;
  for (int i = 0; i < 4; ++i) {
    SDL_RWops* file = SDL_RWFromFile(argv[5 + i], "rb");
    if (file == nullptr) return Fail(std::string("cannot read ") + argv[5 + i]);
    SDL_Surface* raster = IMG_LoadSizedSVG_RW(file, tile, tile);
    SDL_RWclose(file);
    if (raster == nullptr) return Fail(std::string("cannot rasterise ") + argv[5 + i] + ": " + IMG_GetError());
    SDL_Rect at{origin + (i % 2) * (tile + gap), origin + (i / 2) * (tile + gap), tile, tile};
    SDL_SetSurfaceBlendMode(raster, SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(raster, nullptr, icon, &at);
    SDL_FreeSurface(raster);
  }
  const bool saved = IMG_SavePNG(icon, out.c_str()) == 0;
  SDL_FreeSurface(icon);
  return saved ? 0 : Fail("cannot write " + out);
}
