/*
 * The constructor settles both paths: it looks up a candidate, tests it with Writable, and falls
 * back to a scratch folder when the test fails. A lookup that finds nothing returns an empty path,
 * which fails the same test.
 */
#include "platform/backend/sdl/UserFolders.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/engine/Debug.h"

namespace sdl {

namespace {
constexpr const char* kOrganisation = "BlockVantor";
constexpr const char* kApplication = "BlockVantor";
}  // namespace

std::string UserFolders::UserDataFolder() {
  char* path = SDL_GetPrefPath(kOrganisation, kApplication);
  if (!path) return {};
  std::string folder = path;
  // SDL allocated the string, so it is freed once copied.
  SDL_free(path);
  return folder;
}

std::string UserFolders::UserCacheFolder() {
  std::filesystem::path base;
  // A variable set to an empty string counts as unset; with HOME=/home/me alone the result is
  // /home/me/.cache plus the application name.
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg)
    base = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home)
    base = std::filesystem::path(home) / ".cache";
  else
    return {};
  return (base / kApplication).string();
}

bool UserFolders::Writable(const std::string& folder) {
  if (folder.empty()) return false;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // This check decides, whatever create_directories reported.
  if (!std::filesystem::is_directory(folder, error)) return false;
  const std::filesystem::path probe = std::filesystem::path(folder) / ".vantor-write-probe";
  // The temporary stream closes at the end of this statement, before the probe is removed.
  bool written = static_cast<bool>(std::ofstream(probe) << "ok");
  std::filesystem::remove(probe, error);
  return written;
}

UserFolders::UserFolders(const std::string& requestedDataFolder) {
  persistentDataPath_ = requestedDataFolder.empty() ? UserDataFolder() : requestedDataFolder;
  if (!Writable(persistentDataPath_)) {
    // Logged before the path is replaced, so that it names the refused folder.
    engine::Debug::LogWarning("the data folder \"" + persistentDataPath_ +
                              "\" cannot be written: playing on, but nothing will be kept");
    persistentDataPath_ = scratchData_.emplace("vantor-unsaved").path();
  }
  temporaryCachePath_ = UserCacheFolder();
  if (!Writable(temporaryCachePath_)) temporaryCachePath_ = scratchCache_.emplace("vantor-cache").path();
}

}  // namespace sdl
