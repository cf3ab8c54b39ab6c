#pragma once
// Rendered strings as white textures (the draw colour modulates them), one per font role,
// pixel line height, alignment and text. A changing score makes a new entry per value and a
// scale tween one per size it passes; the entries that go unused for a while are dropped, and
// those that were only drawn for a moment soon after (see Evict).
//
// In the background mode strings are rendered on a worker thread, the only one that then
// touches the font library; until a string arrives it is drawn from the same string at the
// nearest other size, if there is one, and not at all otherwise.

#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "platform/backend/raster/BackgroundRasterizer.h"
#include "platform/backend/raster/FontLibrary.h"
#include "platform/engine/Rendering.h"

namespace raster {

struct TextTexture {
  SDL_Texture* texture = nullptr;
  // The block's size in line heights: multiply by the drawn line height to place it.
  float widthInLines = 0;
  float heightInLines = 0;
};

class TextTextureCache {
 public:
  TextTextureCache(SDL_Renderer* renderer, FontLibrary& fonts, bool inBackground = false);
  ~TextTextureCache();
  TextTextureCache(const TextTextureCache&) = delete;
  TextTextureCache& operator=(const TextTextureCache&) = delete;

  // Lines split at '\n' and aligned within the block; texture is nullptr when nothing can be drawn.
  TextTexture Get(const std::string& role, int lineHeightPixels, engine::TextAlign align, const std::string& text,
                  long frame);
  // Turns the strings finished in the background into textures; with waitForAll, the ones
  // still being rendered too.
  void TakeFinished(long frame, bool waitForAll);
  bool pending() const { return !pending_.empty(); }
  // Drops the strings not used for a while (RasterExpired).
  void Evict(long frame, long keepFrames);
  void Clear();
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    TextTexture text;
    long firstUsed = 0;
    long lastUsed = 0;
  };
  using Key = std::tuple<std::string, int, std::string, int>;  // role, alignment, text, line height
  TextTexture MakeTexture(const BackgroundRasterizer::Output& output);
  Entry* NearestSize(const Key& key);

  SDL_Renderer* renderer_;
  FontLibrary& fonts_;
  std::map<Key, Entry> entries_;
  std::unique_ptr<BackgroundRasterizer> background_;
  std::map<long, Key> pending_;  // ticket -> key
};

}  // namespace raster
