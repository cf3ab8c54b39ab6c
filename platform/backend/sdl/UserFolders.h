#pragma once
// The folders the game writes to on the desktop. Persistent data (preferences, saved games)
// goes to the user's data folder that SDL names for the app, or to a folder given on the
// command line; the cache (the shared screenshot) to the user's cache folder. A folder that
// cannot be written is replaced by a scratch folder that is removed when the game ends: the
// game plays on and keeps nothing, and says so once.

#include <optional>
#include <string>

#include "platform/backend/common/TemporaryFolder.h"

namespace sdl {

class UserFolders {
 public:
  // requestedDataFolder: empty for the user's data folder.
  explicit UserFolders(const std::string& requestedDataFolder);

  const std::string& persistentDataPath() const { return persistentDataPath_; }
  const std::string& temporaryCachePath() const { return temporaryCachePath_; }
  // False when persistent data goes to a scratch folder.
  bool keepsData() const { return !scratchData_.has_value(); }

  // Makes the folder if needed and proves it writable by writing and removing a file.
  static bool Writable(const std::string& folder);

 private:
  static std::string UserDataFolder();
  static std::string UserCacheFolder();

  std::optional<backend::TemporaryFolder> scratchData_, scratchCache_;
  std::string persistentDataPath_, temporaryCachePath_;
};

}  // namespace sdl
