#pragma once
// Textures of SVG sprites rasterised at the pixel size they are drawn at. Each file is read
// once; each (file, bucketed size) is rasterised once and dropped after it has gone unused for
// a while (sooner when it was only drawn for a moment and another size of the file came after
// it, like the steps of a scale tween), so a resized window or a finished tween releases its
// old rasters.
//
// In the background mode a missing raster is made on a worker thread: until it arrives the
// sprite is drawn from another raster of the same file, if one is at hand, and not at all
// otherwise. A frame that must be complete (one that becomes a picture) waits for them.

#include <SDL.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "platform/backend/raster/BackgroundRasterizer.h"
#include "platform/engine/Math.h"
#include "platform/engine/Resources.h"

namespace raster {

class SpriteTextureCache {
 public:
  explicit SpriteTextureCache(SDL_Renderer* renderer, bool inBackground = false);
  ~SpriteTextureCache();
  SpriteTextureCache(const SpriteTextureCache&) = delete;
  SpriteTextureCache& operator=(const SpriteTextureCache&) = delete;

  struct Raster {
    SDL_Texture* texture = nullptr;
    bool pending = false;  // being made: draw nothing rather than a solid quad
  };
  // The texture for sprite drawn over pixelSize (width, height in output pixels); no texture
  // when the sprite has no file or the file cannot be rasterised (the caller draws it solid).
  Raster Get(const engine::Sprite& sprite, engine::Vector2 pixelSize, long frame);
  // Turns the rasters finished in the background into textures; with waitForAll, the ones
  // still being made too.
  void TakeFinished(long frame, bool waitForAll);
  // Drops the rasters gone unused for a while (see the class note).
  void Evict(long frame, long keepFrames);
  void Clear();
  size_t size() const { return textures_.size(); }

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    long firstUsed = 0;
    long lastUsed = 0;
  };
  const std::string* FileText(const std::string& path);
  SDL_Texture* MakeTexture(SDL_Surface* surface);
  SDL_Texture* NearestOf(const std::string& path, int bucket, long frame);
  // error: the worker's reason when it made no surface; otherwise this thread's last error.
  void Store(const std::pair<std::string, int>& key, SDL_Texture* texture, long frame, const std::string& error = {});

  SDL_Renderer* renderer_;
  std::map<std::string, std::optional<std::string>> files_;
  std::map<std::pair<std::string, int>, Entry> textures_;
  std::set<std::string> reportedFailures_;
  std::unique_ptr<BackgroundRasterizer> background_;
  std::map<long, std::pair<std::string, int>> pending_;  // ticket -> key
};

}  // namespace raster
