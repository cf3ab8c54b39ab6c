#include "platform/backend/raster/SpriteTextureCache.h"

#include <SDL_image.h>

#include <fstream>
#include <sstream>

#include "platform/backend/raster/RasterBuckets.h"
#include "platform/engine/Debug.h"

namespace raster {

namespace {
constexpr int kMaxRasterSide = 4096;
}  // namespace

SpriteTextureCache::~SpriteTextureCache() { Clear(); }

void SpriteTextureCache::Clear() {
  for (auto& [key, entry] : textures_)
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  textures_.clear();
}

const std::string* SpriteTextureCache::FileText(const std::string& path) {
  auto found = files_.find(path);
  if (found == files_.end()) {
    std::ifstream in(path, std::ios::binary);
    std::optional<std::string> text;
    if (in) {
      std::stringstream content;
      content << in.rdbuf();
      text = content.str();
    }
    found = files_.emplace(path, std::move(text)).first;
  }
  return found->second ? &*found->second : nullptr;
}

SDL_Texture* SpriteTextureCache::Rasterise(const std::string& svg, int width, int height) {
  SDL_RWops* source = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  SDL_Surface* surface = source ? IMG_LoadSizedSVG_RW(source, width, height) : nullptr;
  if (source) SDL_RWclose(source);
  if (!surface) return nullptr;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  SDL_FreeSurface(surface);
  if (!texture) return nullptr;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return texture;
}

SDL_Texture* SpriteTextureCache::Get(const engine::Sprite& sprite, engine::Vector2 pixelSize, long frame) {
  if (sprite.path.empty() || sprite.size.x <= 0 || sprite.size.y <= 0) return nullptr;
  // The raster keeps the sprite's aspect and must cover the drawn size on both axes.
  float scale = std::max(pixelSize.x / sprite.size.x, pixelSize.y / sprite.size.y);
  float longSide = std::max(sprite.size.x, sprite.size.y);
  int bucket = std::min(kMaxRasterSide, RasterBucket(longSide * scale));
  auto key = std::make_pair(sprite.path, bucket);
  auto found = textures_.find(key);
  if (found == textures_.end()) {
    SDL_Texture* texture = nullptr;
    if (const std::string* svg = FileText(sprite.path)) {
      int width = std::max(1, static_cast<int>(std::ceil(bucket * sprite.size.x / longSide)));
      int height = std::max(1, static_cast<int>(std::ceil(bucket * sprite.size.y / longSide)));
      texture = Rasterise(*svg, width, height);
    }
    if (!texture && reportedFailures_.insert(sprite.path).second)
      engine::Debug::LogWarning("cannot rasterise sprite " + sprite.path + ": " + SDL_GetError());
    found = textures_.emplace(key, Entry{texture, frame}).first;
  }
  found->second.lastUsed = frame;
  return found->second.texture;
}

void SpriteTextureCache::Evict(long frame, long keepFrames) {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (frame - it->second.lastUsed > keepFrames) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace raster
