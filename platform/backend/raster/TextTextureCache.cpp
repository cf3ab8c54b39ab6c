#include "platform/backend/raster/TextTextureCache.h"

namespace raster {

TextTextureCache::~TextTextureCache() { Clear(); }

void TextTextureCache::Clear() {
  for (auto& [key, entry] : entries_)
    if (entry.text.texture) SDL_DestroyTexture(entry.text.texture);
  entries_.clear();
}

TextTexture TextTextureCache::Render(const std::string& role, int lineHeightPixels, engine::TextAlign align,
                                     const std::string& text) {
  TTF_Font* font = fonts_.Open(role, lineHeightPixels);
  if (!font || text.empty()) return {};
  TTF_SetFontWrappedAlign(font, align == engine::TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                : align == engine::TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                    : TTF_WRAPPED_ALIGN_CENTER);
  // Wrap length 0 breaks at newlines only.
  SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
  if (!surface) return {};
  TextTexture result;
  result.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  float lineHeight = static_cast<float>(TTF_FontHeight(font));
  result.widthInLines = static_cast<float>(surface->w) / lineHeight;
  result.heightInLines = static_cast<float>(surface->h) / lineHeight;
  SDL_FreeSurface(surface);
  if (result.texture) {
    SDL_SetTextureBlendMode(result.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(result.texture, SDL_ScaleModeLinear);
  }
  return result;
}

TextTexture TextTextureCache::Get(const std::string& role, int lineHeightPixels, engine::TextAlign align,
                                  const std::string& text, long frame) {
  auto key = std::make_tuple(role, lineHeightPixels, static_cast<int>(align), text);
  auto found = entries_.find(key);
  if (found == entries_.end()) found = entries_.emplace(key, Entry{Render(role, lineHeightPixels, align, text), frame}).first;
  found->second.lastUsed = frame;
  return found->second.text;
}

void TextTextureCache::Evict(long frame, long keepFrames) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (frame - it->second.lastUsed > keepFrames) {
      if (it->second.text.texture) SDL_DestroyTexture(it->second.text.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace raster
