/*
 * Pairs a 32-bit surface with a software renderer that draws straight into its memory, so pixels
 * are read and saved from the surface without a read-back. Queued drawing must be flushed before
 * either.
 */
#include "platform/backend/raster/SoftwareCanvas.h"

#include "platform/backend/raster/PngWriter.h"
#include "platform/engine/Debug.h"

namespace raster {

SoftwareCanvas::SoftwareCanvas(int width, int height) : width_(width), height_(height) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) engine::Debug::LogError(std::string("no software renderer: ") + SDL_GetError());
}

SoftwareCanvas::~SoftwareCanvas() {
  // The renderer goes first because it draws into the surface.
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

void SoftwareCanvas::Flush() {
  if (renderer_) SDL_RenderFlush(renderer_);
}

engine::Color32 SoftwareCanvas::PixelAt(int x, int y) {
  Flush();
  // Points outside the canvas read as transparent black.
  if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  // The pitch counts bytes, so the row is found before the cast to 32-bit pixels.
  const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
  Uint32 pixel = reinterpret_cast<const Uint32*>(row)[x];
  engine::Color32 color;
  SDL_GetRGBA(pixel, surface_->format, &color.r, &color.g, &color.b, &color.a);
  return color;
}

bool SoftwareCanvas::SavePng(const std::string& path) {
  Flush();
  return raster::SavePng(surface_, path);
}

}  // namespace raster
