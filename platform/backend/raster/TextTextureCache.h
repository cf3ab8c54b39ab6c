#pragma once
// Rendered strings as white textures (the draw colour modulates them), one per font role,
// pixel line height, alignment and text. A changing score makes a new entry per value; the
// entries that go unused for a while are dropped.

#include <SDL.h>

#include <map>
#include <string>
#include <tuple>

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
  TextTextureCache(SDL_Renderer* renderer, FontLibrary& fonts) : renderer_(renderer), fonts_(fonts) {}
  ~TextTextureCache();
  TextTextureCache(const TextTextureCache&) = delete;
  TextTextureCache& operator=(const TextTextureCache&) = delete;

  // Lines split at '\n' and aligned within the block; texture is nullptr when nothing can be drawn.
  TextTexture Get(const std::string& role, int lineHeightPixels, engine::TextAlign align, const std::string& text,
                  long frame);
  void Evict(long frame, long keepFrames);
  void Clear();

 private:
  struct Entry {
    TextTexture text;
    long lastUsed = 0;
  };
  TextTexture Render(const std::string& role, int lineHeightPixels, engine::TextAlign align, const std::string& text);

  SDL_Renderer* renderer_;
  FontLibrary& fonts_;
  std::map<std::tuple<std::string, int, int, std::string>, Entry> entries_;
};

}  // namespace raster
