#pragma once
// Draws an engine frame (a DrawList) with an SDL renderer: world commands through the list's
// camera transform, screen commands as they are, both flipped to SDL's y-down pixels. Every
// command is a textured or solid quad drawn with SDL_RenderGeometry, so rotation and
// non-uniform scale come for free. Sprites are rasterised from their SVG at the size they are
// drawn at (see RasterBuckets.h), text with SDL_ttf, and commands bound to masks are clipped to
// the masks' screen rectangles (see MaskRegions.h).
//
// For a live window (the desktop game) sprite rasters and strings are made on worker threads
// (see SpriteTextureCache.h and TextTextureCache.h), so no frame stalls while new art or text
// appears. Pictures and the headless checks draw every frame complete.
//
// The renderer's output is expected to be the list's screen size in logical pixels (a target
// of that size, or SDL_RenderSetLogicalSize); a render scale above one makes sharper rasters.

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/backend/raster/FontLibrary.h"
#include "platform/backend/raster/SpriteTextureCache.h"
#include "platform/backend/raster/TextTextureCache.h"
#include "platform/engine/Rendering.h"

namespace raster {

class DrawListRasterizer {
 public:
  explicit DrawListRasterizer(SDL_Renderer* renderer, const std::string& fontsFolder = "/usr/share/fonts",
                              bool live = false);
  ~DrawListRasterizer();
  DrawListRasterizer(const DrawListRasterizer&) = delete;
  DrawListRasterizer& operator=(const DrawListRasterizer&) = delete;

  // Clears to the list's colour and draws every command; the caller presents or saves. A
  // complete frame (one saved as a picture) waits for every raster it needs.
  void Render(const engine::DrawList& list, bool complete = false);
  // Forgets every raster, e.g. when the renderer's output changes size.
  void ClearCaches();

  const SpriteTextureCache& sprites() const { return sprites_; }
  const TextTextureCache& texts() const { return texts_; }

 private:
  void PrepareSolidQuads();
  std::vector<SDL_Rect> MaskClips(const engine::DrawList& list, const engine::Affine2D& flip) const;
  void DrawCommand(const engine::DrawCommand& command, const engine::Affine2D& toPixels);
  void DrawSprite(const engine::DrawCommand& command, const engine::Affine2D& toPixels);
  void DrawText(const engine::DrawCommand& command, const engine::Affine2D& toPixels);
  void DrawQuad(const engine::Affine2D& quadToPixels, SDL_Texture* texture, engine::Color color);
  void ResyncTexturing();

  SDL_Renderer* renderer_;
  FontLibrary fonts_;
  SpriteTextureCache sprites_;
  TextTextureCache texts_;
  float renderScaleX_ = 1, renderScaleY_ = 1;
  long frame_ = 0;
  bool complete_ = false;
  SDL_Texture* blank_ = nullptr;  // 1x1, only for ResyncTexturing
};

}  // namespace raster
