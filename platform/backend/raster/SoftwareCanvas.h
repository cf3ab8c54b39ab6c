#pragma once
// An off-screen frame in main memory with SDL's software renderer on it. Needs no video
// subsystem, display or GPU, and gives the same bytes on every run, which is what screenshot
// checks and headless captures want.

#include <SDL.h>

#include <string>

#include "platform/engine/Math.h"

namespace raster {

class SoftwareCanvas {
 public:
  SoftwareCanvas(int width, int height);
  ~SoftwareCanvas();
  SoftwareCanvas(const SoftwareCanvas&) = delete;
  SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

  bool ok() const { return renderer_ != nullptr; }
  int width() const { return width_; }
  int height() const { return height_; }
  SDL_Renderer* renderer() const { return renderer_; }

  // Finishes the queued drawing; the pixel reads and SavePng below call it themselves.
  void Flush();
  // The colour at (x, y) with y counted from the top row, as SDL counts.
  engine::Color32 PixelAt(int x, int y);
  bool SavePng(const std::string& path);

 private:
  int width_, height_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

}  // namespace raster
