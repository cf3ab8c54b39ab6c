/*
 * Keeps strings as white textures, keyed by role, alignment, text and line height in pixels. Get
 * returns a stored one or renders it, either at once or as a background job whose surface
 * TakeFinished later turns into a texture. Meanwhile the same string at the nearest size stands
 * in, if there is one. Both paths share RenderString, and sizes are kept in line heights rather
 * than pixels so that they mean the same at any raster size.
 */
#include "platform/backend/raster/TextTextureCache.h"

#include <algorithm>
#include <cstdlib>

#include "platform/backend/raster/RasterBuckets.h"

namespace raster {

namespace {

// The string as a white surface and the font's line height; any thread, one at a time.
BackgroundRasterizer::Output RenderString(FontLibrary& fonts, const std::string& role, int lineHeightPixels,
                                          engine::TextAlign align, const std::string& text) {
  // Opening a font can resize one already in use, so two strings must not be rendered at the same
  // time from one library.
  TTF_Font* font = fonts.Open(role, lineHeightPixels);
  if (!font || text.empty()) return {};
  TTF_SetFontWrappedAlign(font, align == engine::TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                : align == engine::TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                    : TTF_WRAPPED_ALIGN_CENTER);
  // Wrap length 0 breaks at newlines only.
  SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
  return {surface, static_cast<float>(TTF_FontHeight(font)), {}};
}

}  // namespace

TextTextureCache::TextTextureCache(SDL_Renderer* renderer, FontLibrary& fonts, bool inBackground)
    : renderer_(renderer), fonts_(fonts), background_(inBackground ? std::make_unique<BackgroundRasterizer>() : nullptr) {}

TextTextureCache::~TextTextureCache() { Clear(); }

// Pending keys are dropped too, so a string asked for again after a clear is queued anew.
void TextTextureCache::Clear() {
  for (auto& [key, entry] : entries_)
    if (entry.text.texture) SDL_DestroyTexture(entry.text.texture);
  entries_.clear();
  pending_.clear();
}

// Consumes the output's surface, freeing it even when no texture can be made. No surface, as for
// an empty string or a missing font, gives a result without a texture.
TextTexture TextTextureCache::MakeTexture(const BackgroundRasterizer::Output& output) {
  if (!output.surface) return {};
  TextTexture result;
  if (output.lineHeight > 0) {
    result.texture = SDL_CreateTextureFromSurface(renderer_, output.surface);
    // A surface of 180 by 60 px with a line height of 30 measures 6 lines wide and 2 lines high.
    result.widthInLines = static_cast<float>(output.surface->w) / output.lineHeight;
    result.heightInLines = static_cast<float>(output.surface->h) / output.lineHeight;
  }
  SDL_FreeSurface(output.surface);
  if (result.texture) {
    SDL_SetTextureBlendMode(result.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(result.texture, SDL_ScaleModeLinear);
  }
  return result;
}

TextTextureCache::Entry* TextTextureCache::NearestSize(const Key& key) {
  const auto& [role, align, text, lineHeight] = key;
  Entry* nearest = nullptr;
  int nearestGap = 0;
  // The line height is the last part of the key, so all sizes of one string lie together and the
  // search starts below the smallest.
  for (auto it = entries_.lower_bound({role, align, text, 0});
       it != entries_.end() && std::get<0>(it->first) == role && std::get<1>(it->first) == align &&
       std::get<2>(it->first) == text;
       ++it) {
    const int gap = std::abs(std::get<3>(it->first) - lineHeight);
    // For a wanted height of 40, 48 beats 30 with a gap of 8 against 10; on equal gaps the smaller
    // size, met first, stays.
    if (it->second.text.texture && (!nearest || gap < nearestGap)) {
      nearest = &it->second;
      nearestGap = gap;
    }
  }
  return nearest;
}

TextTexture TextTextureCache::Get(const std::string& role, int lineHeightPixels, engine::TextAlign align,
                                  const std::string& text, long frame) {
  const Key key{role, static_cast<int>(align), text, lineHeightPixels};
  auto found = entries_.find(key);
  if (found == entries_.end()) {
    if (background_) {
      // The same string is asked for every frame until it arrives, so a key already waiting is not
      // queued twice.
      const bool queued =
          std::any_of(pending_.begin(), pending_.end(), [&key](const auto& job) { return job.second == key; });
      if (!queued)
        pending_.emplace(background_->Queue([this, role, lineHeightPixels, align, text] {
          return RenderString(fonts_, role, lineHeightPixels, align, text);
        }),
                         key);
      Entry* nearest = NearestSize(key);
      if (!nearest) return {};
      nearest->lastUsed = frame;
      return nearest->text;
    }
    // A result without a texture is stored too, which saves rendering a failing string again each
    // frame.
    found = entries_.emplace(key, Entry{MakeTexture(RenderString(fonts_, role, lineHeightPixels, align, text)), frame, frame})
                .first;
  }
  found->second.lastUsed = frame;
  return found->second.text;
}

void TextTextureCache::TakeFinished(long frame, bool waitForAll) {
  if (!background_) return;
  DeliverFinished(*background_, pending_, waitForAll, [this, frame](const Key& key, const BackgroundRasterizer::Output& output) {
    TextTexture made = MakeTexture(output);
    // If the key is already filled, the stored texture stays and the new one is destroyed, since
    // nothing else would own it.
    if (!entries_.emplace(key, Entry{made, frame, frame}).second && made.texture) SDL_DestroyTexture(made.texture);
  });
}

void TextTextureCache::Evict(long frame, long keepFrames) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    // Strings are judged one by one, without regard to other sizes. With keepFrames 600, one drawn
    // only from frame 100 to 130 goes at frame 191, the first more than 60 frames after its last
    // use.
    if (RasterExpired(frame, it->second.firstUsed, it->second.lastUsed, keepFrames)) {
      if (it->second.text.texture) SDL_DestroyTexture(it->second.text.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace raster
