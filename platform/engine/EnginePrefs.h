#pragma once
// The engine's own key/value preference store: a JSON file in the persistent-data folder,
// loaded on first use and written only by Save(). Separate from the game's file-backed store.

#include <string>

namespace engine {

namespace PlayerPrefs {
bool HasKey(const std::string& key);
std::string GetString(const std::string& key, const std::string& defaultValue = "");
int GetInt(const std::string& key, int defaultValue = 0);
float GetFloat(const std::string& key, float defaultValue = 0);
void SetString(const std::string& key, const std::string& value);
void SetInt(const std::string& key, int value);
void SetFloat(const std::string& key, float value);
void DeleteKey(const std::string& key);
void DeleteAll();
// Writes the file atomically; returns false (and logs once) when the folder is not writable.
bool Save();
}  // namespace PlayerPrefs

}  // namespace engine
