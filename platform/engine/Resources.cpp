#include "platform/engine/Resources.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string_view>

#include "platform/engine/Debug.h"
#include "platform/engine/World.h"

namespace engine {

namespace {

// The whole file in one read; the stream machinery costs more than the copy in the browser.
std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return std::nullopt;
  std::string text;
  char buffer[16384];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, got);
  std::fclose(file);
  return text;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The next run of characters that are not spaces, taken off the front of `text`.
std::string_view NextWord(std::string_view& text) {
  size_t start = 0;
  while (start < text.size() && IsSpace(text[start])) ++start;
  size_t end = start;
  while (end < text.size() && !IsSpace(text[end])) ++end;
  const std::string_view word = text.substr(start, end - start);
  text.remove_prefix(end);
  return word;
}

// The number that starts the value of the first attribute `name` of a tag whose value starts
// with one (name="84", name = '42px'); a name that only ends another one (stroke-width) is not it.
std::optional<float> AttributeNumber(std::string_view tag, std::string_view name) {
  for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
    if (at == 0 || !IsSpace(tag[at - 1])) continue;
    size_t i = at + name.size();
    while (i < tag.size() && IsSpace(tag[i])) ++i;
    if (i == tag.size() || tag[i] != '=') continue;
    ++i;
    while (i < tag.size() && IsSpace(tag[i])) ++i;
    if (i == tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
    const size_t first = ++i;
    while (i < tag.size() && ((tag[i] >= '0' && tag[i] <= '9') || tag[i] == '.')) ++i;
    if (i == first) continue;
    // strtof, not stof: a malformed number must not throw (the browser build cannot catch).
    const std::string digits(tag.substr(first, i - first));
    char* end = nullptr;
    const float value = std::strtof(digits.c_str(), &end);
    if (end == digits.c_str()) return std::nullopt;
    return value;
  }
  return std::nullopt;
}

// The size attributes of the root <svg> element, in px.
std::optional<Vector2> SvgSize(std::string_view svg) {
  const size_t start = svg.find("<svg");
  if (start == std::string_view::npos) return std::nullopt;
  const std::string_view tag = svg.substr(start, svg.find('>', start) - start);
  auto width = AttributeNumber(tag, "width"), height = AttributeNumber(tag, "height");
  if (!width || !height) return std::nullopt;
  return Vector2{*width, *height};
}

class ResourceCache {
 public:
  explicit ResourceCache(World& world) : world_(world), root_(world.config().dataPath) {}

  const engine::Sprite* FindSprite(const std::string& name) {
    auto found = sprites_.find(name);
    if (found != sprites_.end()) return found->second.get();
    std::unique_ptr<engine::Sprite> sprite;
    auto path = root_ / "sprites" / (name + ".svg");
    if (auto text = ReadFile(path)) {
      if (auto size = SvgSize(*text)) {
        sprite = std::make_unique<engine::Sprite>(engine::Sprite{name, path.string(), *size * (1 / kPixelsPerUnit)});
      } else {
        Debug::LogWarning("sprite without width and height: " + path.string());
      }
    }
    if (sprite) loadedIn_[world_.activeScene()].push_back(sprite.get());
    return (sprites_[name] = std::move(sprite)).get();
  }

  std::vector<const Sprite*> LoadedIn(const std::string& scene) const {
    auto found = loadedIn_.find(scene);
    return found == loadedIn_.end() ? std::vector<const Sprite*>{} : found->second;
  }

  const engine::Sprite* Define(const std::string& name, Vector2 size, const std::string& path) {
    auto& slot = sprites_[name];
    if (!slot) slot = std::make_unique<engine::Sprite>(engine::Sprite{name, path, size});
    return slot.get();
  }

  std::optional<std::string> Text(const std::string& name) {
    for (const char* extension : {".json", ".txt", ""})
      if (auto text = ReadFile(root_ / (name + extension))) return text;
    return std::nullopt;
  }

  const AudioClip* Clip(const std::string& name) {
    auto slash = name.rfind('/');
    std::string folder = slash == std::string::npos ? "" : name.substr(0, slash);
    LoadManifest(folder);
    auto found = clips_.find(name);
    return found == clips_.end() ? nullptr : found->second.get();
  }

  std::vector<const AudioClip*> Folder(const std::string& folder) {
    LoadManifest(folder);
    std::vector<const AudioClip*> all;
    for (auto& name : folderOrder_[folder]) all.push_back(clips_[name].get());
    return all;
  }

 private:
  // A folder of clips is listed in "<folder>/sounds.txt" as "name seconds" lines, read up to the
  // first pair that is not one. By hand: a string stream's number reading costs more than the
  // rest of the menu's music in the browser.
  void LoadManifest(const std::string& folder) {
    if (!loadedFolders_.insert({folder, true}).second) return;
    auto manifest = ReadFile(root_ / folder / "sounds.txt");
    if (!manifest) return;
    std::string_view rest(*manifest);
    for (;;) {
      const std::string clipName(NextWord(rest));
      const std::string secondsText(NextWord(rest));
      if (clipName.empty() || secondsText.empty()) break;
      char* end = nullptr;
      const float seconds = std::strtof(secondsText.c_str(), &end);
      if (end == secondsText.c_str()) break;
      std::string key = folder.empty() ? clipName : folder + "/" + clipName;
      auto path = (root_ / folder / (clipName + ".wav")).string();
      clips_[key] = std::make_unique<AudioClip>(AudioClip{clipName, path, seconds});
      folderOrder_[folder].push_back(key);
    }
  }

  World& world_;
  std::filesystem::path root_;
  std::map<std::string, std::unique_ptr<engine::Sprite>> sprites_;
  std::map<std::string, std::vector<const Sprite*>> loadedIn_;  // by the scene active at the first load
  std::map<std::string, std::unique_ptr<AudioClip>> clips_;
  std::map<std::string, std::vector<std::string>> folderOrder_;
  std::map<std::string, bool> loadedFolders_;
};

ResourceCache& Cache() { return World::Current().Extension<ResourceCache>(); }

}  // namespace

namespace Resources {
const Sprite* LoadSprite(const std::string& name) { return Cache().FindSprite(name); }
std::vector<const Sprite*> SpritesFirstLoadedIn(const std::string& scene) { return Cache().LoadedIn(scene); }
const Sprite* DefineSprite(const std::string& name, Vector2 size, const std::string& path) {
  return Cache().Define(name, size, path);
}
std::optional<std::string> LoadText(const std::string& name) { return Cache().Text(name); }
const AudioClip* LoadAudioClip(const std::string& name) { return Cache().Clip(name); }
std::vector<const AudioClip*> LoadAllAudioClips(const std::string& folder) { return Cache().Folder(folder); }
}  // namespace Resources

}  // namespace engine
