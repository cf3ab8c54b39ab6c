/*
 * Finds or makes the texture of a sprite at a bucketed size, keyed by file and longer side. A miss
 * is rasterised at once or, in background mode, queued under a ticket while the nearest raster of
 * the same file stands in. TakeFinished turns finished surfaces into textures, and Evict drops
 * those unused for too long. Frame numbers passed to these calls must come from one rising
 * counter, since ages are differences between them.
 */
#include "platform/backend/raster/SpriteTextureCache.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/backend/raster/RasterBuckets.h"
#include "platform/engine/Debug.h"

namespace raster {

namespace {
constexpr int kMaxRasterSide = 4096;
}  // namespace

SpriteTextureCache::SpriteTextureCache(SDL_Renderer* renderer, bool inBackground)
    : renderer_(renderer), background_(inBackground ? std::make_unique<BackgroundRasterizer>() : nullptr) {}

SpriteTextureCache::~SpriteTextureCache() { Clear(); }

// File texts and reported failures are kept, so rasters can be made again without rereading files
// or repeating warnings.
void SpriteTextureCache::Clear() {
  for (auto& [key, entry] : textures_)
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  textures_.clear();
  pending_.clear();
}

// A file that cannot be opened is remembered as an empty optional and not tried again. The
// returned pointer stays good as the map grows, because map nodes do not move.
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

// Takes ownership of the surface and frees it whether or not a texture comes out.
SDL_Texture* SpriteTextureCache::MakeTexture(SDL_Surface* surface) {
  if (!surface) return nullptr;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  SDL_FreeSurface(surface);
  if (!texture) return nullptr;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return texture;
}

void SpriteTextureCache::Store(const std::pair<std::string, int>& key, SDL_Texture* texture, long frame,
                               const std::string& error) {
  if (!texture && reportedFailures_.insert(key.first).second)
    engine::Debug::LogWarning("cannot rasterise sprite " + key.first + ": " + (error.empty() ? SDL_GetError() : error));
  // A null texture is stored as well: it marks the failure, so the sprite is not rasterised again
  // every frame while the entry lasts.
  auto [entry, added] = textures_.emplace(key, Entry{texture, frame, frame});
  if (!added && texture) SDL_DestroyTexture(texture);  // made twice (a clear came between): keep one
}

// The raster of the same file closest in size: the smallest that covers the drawn size, else
// the largest there is.
SDL_Texture* SpriteTextureCache::NearestOf(const std::string& path, int bucket, long frame) {
  // Keys sort by path and then size, so this starts at the file's smallest raster and the loop
  // ends at the next path.
  Entry* best = nullptr;
  int bestSize = 0;
  for (auto it = textures_.lower_bound({path, 0}); it != textures_.end() && it->first.first == path; ++it) {
    if (!it->second.texture) continue;
    const int size = it->first.second;
    const bool covers = size >= bucket, bestCovers = bestSize >= bucket;
    // With rasters of 32, 48, 96 and 128, a bucket of 64 picks 96, the smallest that covers it; a
    // bucket of 208 picks 128, the largest at hand.
    if (!best || (covers != bestCovers ? covers : covers ? size < bestSize : size > bestSize)) {
      best = &it->second;
      bestSize = size;
    }
  }
  if (!best) return nullptr;
  // Standing in counts as use, which keeps this raster from expiring while the right one is made.
  best->lastUsed = frame;
  return best->texture;
}

SpriteTextureCache::Raster SpriteTextureCache::Get(const engine::Sprite& sprite, engine::Vector2 pixelSize, long frame) {
  if (sprite.path.empty() || sprite.size.x <= 0 || sprite.size.y <= 0) return {};
  // The raster keeps the sprite's aspect and must cover the drawn size on both axes.
  float scale = std::max(pixelSize.x / sprite.size.x, pixelSize.y / sprite.size.y);
  float longSide = std::max(sprite.size.x, sprite.size.y);
  // A 100 by 50 sprite drawn over 90 by 60 has scale 1.2, the larger of 0.9 and 1.2, so its bucket
  // is 120 and the raster 120 by 60. Above the cap the raster is smaller than the drawn size and
  // gets stretched.
  int bucket = std::min(kMaxRasterSide, RasterBucket(longSide * scale));
  auto key = std::make_pair(sprite.path, bucket);
  auto found = textures_.find(key);
  if (found == textures_.end()) {
    const std::string* svg = FileText(sprite.path);
    int width = std::max(1, static_cast<int>(std::ceil(bucket * sprite.size.x / longSide)));
    int height = std::max(1, static_cast<int>(std::ceil(bucket * sprite.size.y / longSide)));
    if (svg && background_) {
      const bool queued =
          std::any_of(pending_.begin(), pending_.end(), [&key](const auto& job) { return job.second == key; });
      if (!queued)
        pending_.emplace(background_->Queue([svg = *svg, width, height] {
          return BackgroundRasterizer::Output{RasteriseSvg(svg, width, height), 0, {}};
        }),
                         key);
      return {NearestOf(sprite.path, bucket, frame), true};
    }
    Store(key, svg ? MakeTexture(RasteriseSvg(*svg, width, height)) : nullptr, frame);
    found = textures_.find(key);
  }
  found->second.lastUsed = frame;
  return {found->second.texture, false};
}

// Textures are made here, on the calling thread, because an SDL renderer may not be used from
// workers; they deliver surfaces only.
void SpriteTextureCache::TakeFinished(long frame, bool waitForAll) {
  if (!background_) return;
  DeliverFinished(*background_, pending_, waitForAll, [this, frame](const auto& key, const BackgroundRasterizer::Output& output) {
    Store(key, MakeTexture(output.surface), frame, output.error);
  });
}

// The rasters of one file lie side by side in the map. One drawn only for a moment goes soon
// once another size of its file has been drawn since (the steps of a scale tween); the file's
// latest raster stays for the whole wait, so art shown again draws from it meanwhile.
void SpriteTextureCache::Evict(long frame, long keepFrames) {
  for (auto group = textures_.begin(); group != textures_.end();) {
    auto end = group;
    long latest = 0;
    for (; end != textures_.end() && end->first.first == group->first.first; ++end)
      latest = std::max(latest, end->second.lastUsed);
    for (auto it = group; it != end;) {
      const Entry& entry = it->second;
      // With keepFrames 600, a raster drawn from frame 100 to 110 goes at frame 171 if another
      // size was drawn later, but at 711 if it is the file's latest.
      const bool expired = entry.lastUsed < latest ? RasterExpired(frame, entry.firstUsed, entry.lastUsed, keepFrames)
                                                   : frame - entry.lastUsed > keepFrames;
      if (!expired) {
        ++it;
        continue;
      }
      if (entry.texture) SDL_DestroyTexture(entry.texture);
      it = textures_.erase(it);
    }
    group = end;
  }
}

}  // namespace raster
