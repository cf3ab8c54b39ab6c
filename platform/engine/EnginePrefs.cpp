/*
 * Keeps a world's preferences as one JSON object in memory and writes it out whole. The store is
 * an extension of the current world, so the free functions reach the same values without passing
 * it around. Getters and setters touch memory only; changes since the last Save are lost if the
 * world goes away. Save writes a temporary file and renames it over the old one.
 */
#include "platform/engine/EnginePrefs.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Json.h"
#include "platform/engine/World.h"

namespace engine {

namespace {

// The store of one world: loaded on first use from "engine-prefs.json".
class EnginePrefsStore {
 public:
  explicit EnginePrefsStore(World& world) {
    const std::string& folder = world.config().persistentDataPath;
    // With no folder path_ stays empty: the preferences work in memory and Save returns false.
    if (folder.empty()) return;
    path_ = (std::filesystem::path(folder) / "engine-prefs.json").string();
    std::ifstream in(path_, std::ios::binary);
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = JsonRecord::Parse(text.str());
    // Text that does not parse, or parses to something other than an object, leaves values_ the
    // empty object that the accessors rely on.
    if (parsed && parsed->is_object()) values_ = *parsed;
    else Debug::LogWarning("engine preferences unreadable, starting empty: " + path_);
  }

  Json values_ = Json::object();

  bool Save() {
    if (path_.empty()) return false;
    std::error_code error;
    // The error is not looked at here: a folder that could not be made shows up when the file in
    // it cannot be written.
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), error);
    std::string temporary = path_ + ".tmp";
    {
      std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
      // The store holds the leaderboard login: only the user may read it, from its first byte on.
      std::filesystem::permissions(temporary, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                   std::filesystem::perm_options::replace, error);
      out << JsonRecord::ToPretty(values_);
      // Small writes may sit in the stream's buffer, so the state is tested only after a flush.
      // The block then closes the file before it is renamed.
      out.flush();
      if (!out) return Failed();
    }
    std::filesystem::rename(temporary, path_, error);
    if (error) {
      std::filesystem::remove(temporary, error);
      return Failed();
    }
    // Told only after the rename, when the new contents are under their final name.
    Application::PersistentDataWritten();
    return true;
  }

 private:
  bool Failed() {
    // One warning per store, since a game that saves often would otherwise repeat it each time.
    if (!warned_) Debug::LogWarning("engine preferences could not be saved: " + path_);
    warned_ = true;
    return false;
  }
  std::string path_;
  bool warned_ = false;
};

Json& Values() { return World::Current().Extension<EnginePrefsStore>().values_; }

}  // namespace

namespace PlayerPrefs {
bool HasKey(const std::string& key) { return Values().contains(key); }

std::string GetString(const std::string& key, const std::string& defaultValue) {
  auto& values = Values();
  auto it = values.find(key);
  // A missing key and a value of another type both give the default. find() is used because
  // operator[] would add the key.
  return it != values.end() && it->is_string() ? it->get<std::string>() : defaultValue;
}

int GetInt(const std::string& key, int defaultValue) {
  auto& values = Values();
  auto it = values.find(key);
  // Only whole numbers count: a value stored by SetFloat gives the default here, while GetFloat
  // also accepts one stored by SetInt.
  return it != values.end() && it->is_number_integer() ? it->get<int>() : defaultValue;
}

float GetFloat(const std::string& key, float defaultValue) {
  auto& values = Values();
  auto it = values.find(key);
  return it != values.end() && it->is_number() ? it->get<float>() : defaultValue;
}

void SetString(const std::string& key, const std::string& value) { Values()[key] = value; }
void SetInt(const std::string& key, int value) { Values()[key] = value; }
void SetFloat(const std::string& key, float value) { Values()[key] = value; }
void DeleteKey(const std::string& key) { Values().erase(key); }
// Must be an empty object, not null, as at construction.
void DeleteAll() { Values() = Json::object(); }
bool Save() { return World::Current().Extension<EnginePrefsStore>().Save(); }
}  // namespace PlayerPrefs

}  // namespace engine
