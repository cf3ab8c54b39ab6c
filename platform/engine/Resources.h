#pragma once
// Resources by name from the data folder: sprites ("sprites/<name>.svg", world size = the
// SVG's width and height in px / 100), text resources ("Help/help_start_0" -> "Help/help_start_0.json"
// or ".txt") and audio clips ("Sounds/btn" -> "Sounds/btn.wav", listed in "Sounds/sounds.txt").
// Lookups are cached for the life of the world; a missing resource is nullptr.

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Audio.h"
#include "platform/engine/Math.h"

namespace engine {

// Art is drawn at 100 of its pixels to a world unit; on a canvas one unit is one art pixel.
inline constexpr float kPixelsPerUnit = 100;

struct Sprite {
  std::string name;
  std::string path;   // file in the data folder, empty for sprites made in code
  Vector2 size;       // world units at scale 1
};

namespace Resources {
const Sprite* LoadSprite(const std::string& name);
// The sprites of files first loaded while the scene was the active one, in the order loaded.
std::vector<const Sprite*> SpritesFirstLoadedIn(const std::string& scene);
// A sprite with no file (solid quads, tests), registered once by name.
const Sprite* DefineSprite(const std::string& name, Vector2 size, const std::string& path = "");
std::optional<std::string> LoadText(const std::string& name);
const AudioClip* LoadAudioClip(const std::string& name);
// Every clip in a folder ("Sounds"), in the order of its listing.
std::vector<const AudioClip*> LoadAllAudioClips(const std::string& folder);
}  // namespace Resources

}  // namespace engine
