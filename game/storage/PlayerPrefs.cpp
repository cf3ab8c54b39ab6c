#include "game/storage/PlayerPrefs.h"

#include <type_traits>

#include "game/storage/PrefsFile.h"
#include "game/storage/Utf8Text.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"

namespace Utilities {

PlayerPrefsSettings PlayerPrefs::settings;
bool PlayerPrefs::loaded = false;
PrefsTable PlayerPrefs::playerPrefsHashtable;
bool PlayerPrefs::hashTableChanged = false;
std::string PlayerPrefs::fileName;
std::string PlayerPrefs::secureFileName;
std::optional<PrefsCipherKey> PlayerPrefs::bytes;
bool PlayerPrefs::wasEncrypted = false;
bool PlayerPrefs::securityModeEnabled = false;

namespace {

template <class T, std::size_t I = 0>
constexpr PrefsType PrefsTypeOf() {
  if constexpr (std::is_same_v<std::variant_alternative_t<I, PrefsValue>, T>) {
    return static_cast<PrefsType>(I);
  } else {
    return PrefsTypeOf<T, I + 1>();
  }
}

// The conversion rule of the typed getters (see the class comment).
template <class T>
std::optional<T> ValueAs(const PrefsValue& value) {
  if (const T* same = std::get_if<T>(&value)) return *same;
  std::optional<PrefsValue> converted = GetTypeValue(PrefsTypeOf<T>(), TextForm(value));
  if (!converted) return std::nullopt;
  return std::get<T>(std::move(*converted));
}

void DropOneLineBreak(std::string& text) {
  if (!text.empty() && text.back() == '\n') {
    text.pop_back();
    if (!text.empty() && text.back() == '\r') text.pop_back();
  }
}

}  // namespace

void PlayerPrefs::Configure(PlayerPrefsSettings newSettings) {
  settings = std::move(newSettings);
  loaded = false;
  playerPrefsHashtable.clear();
  bytes.reset();
}

void PlayerPrefs::EnsureLoaded() {
  if (loaded) return;
  loaded = true;
  playerPrefsHashtable.clear();
  hashTableChanged = false;
  wasEncrypted = false;
  securityModeEnabled = false;
  bytes.reset();
  const std::string folder = settings.dataFolder.empty() ? engine::Application::persistentDataPath() : settings.dataFolder;
  fileName = folder + "/PlayerPrefs.txt";
  secureFileName = folder + "/AdvancedPlayerPrefs.txt";

  std::string serializedInput = ReadSerializedInput();
  DropOneLineBreak(serializedInput);
  if (!serializedInput.empty()) playerPrefsHashtable = Deserialize(serializedInput);
}

// The enciphered file wins when both exist. One that cannot be deciphered (damaged, or written
// on another device) is passed over for the plain file, and the next Flush replaces it.
std::string PlayerPrefs::ReadSerializedInput() {
  if (std::optional<std::string> secure = ReadWholeFile(secureFileName)) {
    if (std::optional<std::string> plain = Decrypt(*secure, CipherKey())) {
      wasEncrypted = true;
      return DecodeUtf8Text(*plain);
    }
    engine::Debug::LogWarning("PlayerPrefs: cannot decipher " + secureFileName + ", ignoring it");
  }
  if (std::optional<std::string> plain = ReadWholeFile(fileName)) return DecodeUtf8Text(*plain);
  return {};
}

// Built only when a file is to be deciphered or enciphered: asking the engine for the device
// identifier may create and store one.
const PrefsCipherKey& PlayerPrefs::CipherKey() {
  if (!bytes) {
    const std::string deviceIdentifier =
        settings.deviceIdentifier ? *settings.deviceIdentifier : engine::SystemInfo::deviceUniqueIdentifier();
    bytes = BuildCipherKey(settings.cipherText, deviceIdentifier);
  }
  return *bytes;
}

bool PlayerPrefs::HasKey(const std::string& key) {
  EnsureLoaded();
  return playerPrefsHashtable.find(key) != playerPrefsHashtable.end();
}

template <class T>
void PlayerPrefs::Set(const std::string& key, const T& value) {
  EnsureLoaded();
  playerPrefsHashtable.insert_or_assign(key, PrefsValue(std::in_place_type<T>, value));
  hashTableChanged = true;
}

template <class T>
T PlayerPrefs::Get(const std::string& key) {
  EnsureLoaded();
  const auto found = playerPrefsHashtable.find(key);
  if (found == playerPrefsHashtable.end()) return T{};
  return ValueAs<T>(found->second).value_or(T{});
}

template <class T>
T PlayerPrefs::GetOrAdd(const std::string& key, const T& defaultValue) {
  EnsureLoaded();
  const auto found = playerPrefsHashtable.find(key);
  if (found == playerPrefsHashtable.end()) {
    playerPrefsHashtable.emplace(key, PrefsValue(std::in_place_type<T>, defaultValue));
    hashTableChanged = true;
    return defaultValue;
  }
  return ValueAs<T>(found->second).value_or(defaultValue);
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Set(key, value); }
void PlayerPrefs::SetInt(const std::string& key, std::int32_t value) { Set(key, value); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { Set(key, value); }
void PlayerPrefs::SetBool(const std::string& key, bool value) { Set(key, value); }
void PlayerPrefs::SetLong(const std::string& key, std::int64_t value) { Set(key, value); }
void PlayerPrefs::SetDouble(const std::string& key, double value) { Set(key, value); }

std::string PlayerPrefs::GetString(const std::string& key) { return Get<std::string>(key); }
std::int32_t PlayerPrefs::GetInt(const std::string& key) { return Get<std::int32_t>(key); }
float PlayerPrefs::GetFloat(const std::string& key) { return Get<float>(key); }
bool PlayerPrefs::GetBool(const std::string& key) { return Get<bool>(key); }
std::int64_t PlayerPrefs::GetLong(const std::string& key) { return Get<std::int64_t>(key); }
double PlayerPrefs::GetDouble(const std::string& key) { return Get<double>(key); }

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  return GetOrAdd(key, defaultValue);
}
std::int32_t PlayerPrefs::GetInt(const std::string& key, std::int32_t defaultValue) { return GetOrAdd(key, defaultValue); }
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) { return GetOrAdd(key, defaultValue); }
bool PlayerPrefs::GetBool(const std::string& key, bool defaultValue) { return GetOrAdd(key, defaultValue); }
std::int64_t PlayerPrefs::GetLong(const std::string& key, std::int64_t defaultValue) {
  return GetOrAdd(key, defaultValue);
}
double PlayerPrefs::GetDouble(const std::string& key, double defaultValue) { return GetOrAdd(key, defaultValue); }

void PlayerPrefs::DeleteKey(const std::string& key) {
  EnsureLoaded();
  playerPrefsHashtable.erase(key);
  hashTableChanged = true;
}

void PlayerPrefs::DeleteAll() {
  EnsureLoaded();
  playerPrefsHashtable.clear();
  hashTableChanged = true;
}

bool PlayerPrefs::Flush() {
  EnsureLoaded();
  if (!hashTableChanged) return true;
  const std::string serializedOutput = Serialize(playerPrefsHashtable);
  const std::string& target = securityModeEnabled ? secureFileName : fileName;
  const std::string& other = securityModeEnabled ? fileName : secureFileName;
  const bool written = ReplaceFileContents(target, securityModeEnabled ? Encrypt(serializedOutput, CipherKey())
                                                                       : serializedOutput);
  if (!written) {
    engine::Debug::LogWarning("PlayerPrefs::Flush() opening file for writing failed: " + fileName);
    return false;
  }
  // Left behind, the enciphered file would win over the fresh plain one at the next start.
  if (!RemoveFileIfPresent(other)) {
    engine::Debug::LogWarning("PlayerPrefs::Flush() removing the other file failed: " + other);
    return false;
  }
  engine::Application::PersistentDataWritten();
  return true;
}

void PlayerPrefs::EnableEncryption(bool enabled) {
  EnsureLoaded();
  securityModeEnabled = enabled;
}

bool PlayerPrefs::WasReadPlayerPrefsFileEncrypted() {
  EnsureLoaded();
  return wasEncrypted;
}

const PrefsTable& PlayerPrefs::Entries() {
  EnsureLoaded();
  return playerPrefsHashtable;
}

}  // namespace Utilities
