#include "platform/engine/Resources.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>

#include "platform/engine/Debug.h"
#include "platform/engine/World.h"

namespace engine {

namespace {

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The size attributes of the root <svg> element, in px.
std::optional<Vector2> SvgSize(const std::string& svg) {
  auto start = svg.find("<svg");
  if (start == std::string::npos) return std::nullopt;
  auto end = svg.find('>', start);
  std::string tag = svg.substr(start, end == std::string::npos ? std::string::npos : end - start);
  static const std::regex width(R"(\swidth\s*=\s*["']([0-9.]+))"), height(R"(\sheight\s*=\s*["']([0-9.]+))");
  std::smatch w, h;
  if (!std::regex_search(tag, w, width) || !std::regex_search(tag, h, height)) return std::nullopt;
  // strtof, not stof: a malformed number must not throw (the browser build cannot catch).
  auto number = [](const std::string& text) -> std::optional<float> {
    char* end = nullptr;
    float value = std::strtof(text.c_str(), &end);
    return end != text.c_str() ? std::optional<float>(value) : std::nullopt;
  };
  auto x = number(w[1].str()), y = number(h[1].str());
  if (!x || !y) return std::nullopt;
  return Vector2{*x, *y};
}

constexpr float kPixelsPerUnit = 100;

class ResourceCache {
 public:
  explicit ResourceCache(World& world) : root_(world.config().dataPath) {}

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
    return (sprites_[name] = std::move(sprite)).get();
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
  // A folder of clips is listed in "<folder>/sounds.txt" as "name seconds" lines.
  void LoadManifest(const std::string& folder) {
    if (!loadedFolders_.insert({folder, true}).second) return;
    auto manifest = ReadFile(root_ / folder / "sounds.txt");
    if (!manifest) return;
    std::istringstream lines(*manifest);
    std::string clipName;
    float seconds = 0;
    while (lines >> clipName >> seconds) {
      std::string key = folder.empty() ? clipName : folder + "/" + clipName;
      auto path = (root_ / folder / (clipName + ".wav")).string();
      clips_[key] = std::make_unique<AudioClip>(AudioClip{clipName, path, seconds});
      folderOrder_[folder].push_back(key);
    }
  }

  std::filesystem::path root_;
  std::map<std::string, std::unique_ptr<engine::Sprite>> sprites_;
  std::map<std::string, std::unique_ptr<AudioClip>> clips_;
  std::map<std::string, std::vector<std::string>> folderOrder_;
  std::map<std::string, bool> loadedFolders_;
};

ResourceCache& Cache() { return World::Current().Extension<ResourceCache>(); }

}  // namespace

namespace Resources {
const Sprite* LoadSprite(const std::string& name) { return Cache().FindSprite(name); }
const Sprite* DefineSprite(const std::string& name, Vector2 size, const std::string& path) {
  return Cache().Define(name, size, path);
}
std::optional<std::string> LoadText(const std::string& name) { return Cache().Text(name); }
const AudioClip* LoadAudioClip(const std::string& name) { return Cache().Clip(name); }
std::vector<const AudioClip*> LoadAllAudioClips(const std::string& folder) { return Cache().Folder(folder); }
}  // namespace Resources

}  // namespace engine
