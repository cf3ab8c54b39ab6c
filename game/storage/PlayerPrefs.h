#pragma once
// The game's own key/value store for settings and progress, kept in "PlayerPrefs.txt" in the
// persistent-data folder (or enciphered in "AdvancedPlayerPrefs.txt"). One table per process,
// loaded the first time any member is used and changed in memory by the setters; nothing
// reaches the disk before Flush, which callers issue right after each change that must survive.
//
// Reading never fails the store: whatever cannot be read from the text is skipped (and logged)
// and the next Flush writes a valid file. A typed getter on a key that holds another type
// converts through the stored value's text form when that text parses as the getter's type
// (an Int32 5 reads as Single 5, a String "12" as Int32 12, an Int64 that fits as Int32), and
// otherwise gives its empty result or its default without changing the table.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/storage/PrefsCipher.h"
#include "game/storage/PrefsFormat.h"

namespace Utilities {

// Any 4 ASCII characters do; changing it makes enciphered files of earlier builds unreadable.
inline constexpr const char* DEFAULT_CIPHER_TEXT = "bV4t";

// Where the store lives and how it builds its cipher key. The game leaves the defaults, which
// ask the engine; tools and tests point the store elsewhere.
struct PlayerPrefsSettings {
  std::string dataFolder;                       // empty: engine::Application::persistentDataPath()
  std::optional<std::string> deviceIdentifier;  // unset: engine::SystemInfo::deviceUniqueIdentifier()
  std::string cipherText = DEFAULT_CIPHER_TEXT;
};

class PlayerPrefs {
 public:
  // Drops the loaded table and unsaved changes; the next use loads afresh under the settings.
  static void Configure(PlayerPrefsSettings settings);

  static bool HasKey(const std::string& key);

  static void SetString(const std::string& key, const std::string& value);
  static void SetInt(const std::string& key, std::int32_t value);
  static void SetFloat(const std::string& key, float value);
  static void SetBool(const std::string& key, bool value);
  static void SetLong(const std::string& key, std::int64_t value);
  static void SetDouble(const std::string& key, double value);

  // A missing key gives the empty result and leaves the table unchanged. GetString gives the
  // text form of whatever type is stored.
  static std::string GetString(const std::string& key);
  static std::int32_t GetInt(const std::string& key);
  static float GetFloat(const std::string& key);
  static bool GetBool(const std::string& key);
  static std::int64_t GetLong(const std::string& key);
  static double GetDouble(const std::string& key);

  // A missing key is added with defaultValue (and the getter's type), which is returned.
  static std::string GetString(const std::string& key, const std::string& defaultValue);
  static std::int32_t GetInt(const std::string& key, std::int32_t defaultValue);
  static float GetFloat(const std::string& key, float defaultValue);
  static bool GetBool(const std::string& key, bool defaultValue);
  static std::int64_t GetLong(const std::string& key, std::int64_t defaultValue);
  static double GetDouble(const std::string& key, double defaultValue);

  // Both mark the table changed, even when there was nothing to remove.
  static void DeleteKey(const std::string& key);
  static void DeleteAll();

  // Writes the table if anything changed since start-up (once changed, every Flush rewrites).
  // True once the new content is on disk: a kill at any moment of a Flush leaves either the
  // content read at the next start before it or the new one. False, with the warning logged,
  // when the new content could not be written; the files on disk then hold what they held.
  // Nothing is written over a file the store found but could not read, and an enciphered
  // file that does not decipher is set aside under a name that says so, never deleted.
  static bool Flush();

  // Takes effect at the next Flush: true writes the enciphered file.
  static void EnableEncryption(bool enabled);
  // True when the table was loaded from the enciphered file.
  static bool WasReadPlayerPrefsFileEncrypted();

  // The whole table, for dumps.
  static const PrefsTable& Entries();

 private:
  template <class T>
  static T Get(const std::string& key);
  template <class T>
  static T GetOrAdd(const std::string& key, const T& defaultValue);
  template <class T>
  static void Set(const std::string& key, const T& value);

  static void EnsureLoaded();
  static std::string ReadSerializedInput();
  static const PrefsCipherKey& CipherKey();
  static bool FinishStaged(const std::string& path);
  static bool SetAsideUndecipherable();
  static void NoteUnreadable(const std::string& path, const std::string& error);

  static PlayerPrefsSettings settings;
  static bool loaded;
  static PrefsTable playerPrefsHashtable;
  static bool hashTableChanged;
  static std::string fileName;
  static std::string secureFileName;
  static std::optional<PrefsCipherKey> bytes;
  static bool wasEncrypted;
  static bool securityModeEnabled;
  static std::vector<std::string> undecipherableFiles;  // found at loading, set aside by the next Flush
  static std::optional<std::string> unreadableFile;     // found at loading; blocks every Flush
  static bool refusalLogged;
};

}  // namespace Utilities
