#include "platform/backend/raster/PngWriter.h"

#include <SDL_image.h>

#include "platform/engine/Debug.h"

namespace raster {

bool SavePng(SDL_Surface* surface, const std::string& path) {
  if (surface && IMG_SavePNG(surface, path.c_str()) == 0) return true;
  engine::Debug::LogWarning("cannot write " + path + ": " + (surface ? IMG_GetError() : "no surface"));
  return false;
}

bool SavePng(SDL_Renderer* renderer, const std::string& path) {
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0 || width <= 0 || height <= 0) {
    engine::Debug::LogWarning("cannot write " + path + ": " + SDL_GetError());
    return false;
  }
  SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  bool written = false;
  if (pixels && SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels->pixels, pixels->pitch) == 0)
    written = SavePng(pixels, path);
  else
    engine::Debug::LogWarning("cannot read the frame back for " + path + ": " + SDL_GetError());
  SDL_FreeSurface(pixels);
  return written;
}

}  // namespace raster
