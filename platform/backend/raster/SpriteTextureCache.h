#pragma once
// Textures of SVG sprites rasterised at the pixel size they are drawn at. Each file is read
// once; each (file, bucketed size) is rasterised once and dropped after it has gone unused for
// a while, so a resized window or a finished scale tween releases its old rasters.

#include <SDL.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "platform/engine/Math.h"
#include "platform/engine/Resources.h"

namespace raster {

class SpriteTextureCache {
 public:
  explicit SpriteTextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~SpriteTextureCache();
  SpriteTextureCache(const SpriteTextureCache&) = delete;
  SpriteTextureCache& operator=(const SpriteTextureCache&) = delete;

  // The texture for sprite drawn over pixelSize (width, height in output pixels), or nullptr
  // when the sprite has no file or the file cannot be rasterised (the caller draws it solid).
  SDL_Texture* Get(const engine::Sprite& sprite, engine::Vector2 pixelSize, long frame);
  // Drops the rasters not used since frame - keepFrames.
  void Evict(long frame, long keepFrames);
  void Clear();
  size_t size() const { return textures_.size(); }

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    long lastUsed = 0;
  };
  const std::string* FileText(const std::string& path);
  SDL_Texture* Rasterise(const std::string& svg, int width, int height);

  SDL_Renderer* renderer_;
  std::map<std::string, std::optional<std::string>> files_;
  std::map<std::pair<std::string, int>, Entry> textures_;
  std::set<std::string> reportedFailures_;
};

}  // namespace raster
