#include "game/storage/PlayerPrefs.h"

#include <type_traits>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/DurableFile.h"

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
std::vector<std::string> PlayerPrefs::undecipherableFiles;
std::optional<std::string> PlayerPrefs::unreadableFile;
bool PlayerPrefs::refusalLogged = false;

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

namespace DurableFile = engine::DurableFile;

// A flush writes its content under this name first: once the staged file is complete its
// content wins over both ordinary files, until the flush renames it into place.
std::string Staged(const std::string& path) { return path + ".new"; }

// "AdvancedPlayerPrefs.txt" -> "AdvancedPlayerPrefs.undecipherable.txt", then "-2", "-3" ...
// so that no file set aside earlier is written over.
std::string AsideName(const std::string& secureFileName) {
  const std::string stem = secureFileName.substr(0, secureFileName.rfind(".txt"));
  std::string name = stem + ".undecipherable.txt";
  for (int n = 2; DurableFile::Exists(name); ++n) name = stem + ".undecipherable-" + std::to_string(n) + ".txt";
  return name;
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
  undecipherableFiles.clear();
  unreadableFile.reset();
  refusalLogged = false;
  bytes.reset();
  const std::string folder = settings.dataFolder.empty() ? engine::Application::persistentDataPath() : settings.dataFolder;
  fileName = folder + "/PlayerPrefs.txt";
  secureFileName = folder + "/AdvancedPlayerPrefs.txt";

  playerPrefsHashtable = ReadFileContent(ReadSerializedInput());
}

// Reads, in this order, the first of: a staged enciphered file, a staged plain file (a flush
// that stopped after writing its content), the enciphered file, the plain file. An enciphered
// file that does not decipher (damaged, or written under another device identifier) is passed
// over and kept: the next Flush sets it aside instead of deleting it. A file that is there but
// cannot be read is passed over too, and from then on the store plays on in memory: it never
// writes over or deletes what it could not read.
std::string PlayerPrefs::ReadSerializedInput() {
  struct Candidate {
    std::string path;
    bool enciphered;
  };
  const Candidate candidates[] = {
      {Staged(secureFileName), true}, {Staged(fileName), false}, {secureFileName, true}, {fileName, false}};
  std::optional<std::string> serializedInput;
  for (const Candidate& candidate : candidates) {
    // Past the file that was read, the others only need to be ones a flush may replace.
    if (serializedInput) {
      if (DurableFile::Probe(candidate.path) == DurableFile::ReadStatus::Unreadable) NoteUnreadable(candidate.path, "not a readable file");
      continue;
    }
    const DurableFile::ReadResult file = DurableFile::Read(candidate.path);
    if (file.status == DurableFile::ReadStatus::Missing) continue;
    if (file.status == DurableFile::ReadStatus::Unreadable) {
      NoteUnreadable(candidate.path, file.error);
      continue;
    }
    if (!candidate.enciphered) {
      serializedInput = file.bytes;
    } else if (std::optional<std::string> plain = Decrypt(file.bytes, CipherKey())) {
      wasEncrypted = true;
      serializedInput = std::move(*plain);
    } else {
      engine::Debug::LogWarning("PlayerPrefs: cannot decipher " + candidate.path + "; it is kept and set aside");
      undecipherableFiles.push_back(candidate.path);
    }
  }
  return serializedInput.value_or(std::string());
}

void PlayerPrefs::NoteUnreadable(const std::string& path, const std::string& error) {
  engine::Debug::LogWarning("PlayerPrefs: cannot read " + path + " (" + error +
                            "); playing on without it, and it will not be written over");
  if (!unreadableFile) unreadableFile = path;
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

// The commit point is the rename of the complete staged file: a kill before it leaves the
// content the store had, a kill after it the new content, whichever of the two files it goes to.
bool PlayerPrefs::Flush() {
  EnsureLoaded();
  if (!hashTableChanged) return true;
  // Once the file that could not be read is gone, nothing is lost by writing.
  if (unreadableFile && DurableFile::Probe(*unreadableFile) == DurableFile::ReadStatus::Missing) unreadableFile.reset();
  if (unreadableFile) {
    if (!refusalLogged)
      engine::Debug::LogWarning("PlayerPrefs::Flush() not writing: " + *unreadableFile + " could not be read");
    refusalLogged = true;
    return false;
  }
  const std::string serializedOutput = Serialize(playerPrefsHashtable);
  const std::string& target = securityModeEnabled ? secureFileName : fileName;
  const std::string& other = securityModeEnabled ? fileName : secureFileName;
  const bool ready = SetAsideUndecipherable() && (!DurableFile::Exists(Staged(other)) || FinishStaged(other));
  if (!ready || !DurableFile::Replace(Staged(target), securityModeEnabled ? Encrypt(serializedOutput, CipherKey())
                                                                          : serializedOutput)) {
    engine::Debug::LogWarning("PlayerPrefs::Flush() opening file for writing failed: " + fileName);
    return false;
  }
  // Committed. What is left only tidies up, and the next Flush redoes it if it fails here;
  // a flush of the other kind killed while writing may have left its temporary file.
  DurableFile::Remove(Staged(other) + ".tmp");
  if (!FinishStaged(target)) engine::Debug::LogWarning("PlayerPrefs::Flush() could not move the new file into place: " + target);
  // Where files only persist once the platform copies them (the browser), that copy starts now.
  engine::Application::PersistentDataWritten();
  return true;
}

// Only one of the two files may remain beside the staged one's final name.
bool PlayerPrefs::FinishStaged(const std::string& path) {
  const std::string& other = path == fileName ? secureFileName : fileName;
  return DurableFile::Remove(other) && DurableFile::Rename(Staged(path), path);
}

bool PlayerPrefs::SetAsideUndecipherable() {
  while (!undecipherableFiles.empty()) {
    const std::string& path = undecipherableFiles.back();
    const std::string aside = AsideName(secureFileName);
    if (DurableFile::Exists(path) && !DurableFile::Rename(path, aside)) return false;
    engine::Debug::LogWarning("PlayerPrefs: " + path + " did not decipher on this device; kept as " + aside);
    undecipherableFiles.pop_back();
  }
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
