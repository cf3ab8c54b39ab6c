/*
 * Reads go through stdio, while writes use POSIX descriptors, which fsync needs. A replacement
 * keeps a strict order: write, sync, close, rename, then sync the folder. Failures come back as
 * return values and nothing is logged here.
 */
#include "game/storage/PrefsFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace Utilities {

namespace {

bool WriteAll(int descriptor, std::string_view contents) {
  while (!contents.empty()) {
    // write may accept only part: if it takes 4 of 10 bytes, the next round sends the other 6.
    const ssize_t written = ::write(descriptor, contents.data(), contents.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    contents.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// "a/b.txt" gives "a", "/b.txt" gives "/" and "b.txt" gives ".".
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Makes the rename itself durable; a file system that cannot sync folders loses nothing but
// that guarantee, so its failure is ignored.
void SyncFolder(const std::string& folder) {
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return;
  ::fsync(descriptor);
  ::close(descriptor);
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return std::nullopt;
  std::string contents;
  char buffer[64 * 1024];
  std::size_t read = 0;
  while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0) contents.append(buffer, read);
  // fread returns 0 both at the end and on an error; without this check a partly read file would
  // pass for a whole one.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return std::nullopt;
  return contents;
}

bool ReplaceFileContents(const std::string& path, std::string_view contents) {
  const std::string temporary = path + ".tmp";
  const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (descriptor < 0) return false;
  // The data must be on disk before the rename, or a power cut could leave the final name on
  // incomplete content.
  const bool written = WriteAll(descriptor, contents) && ::fsync(descriptor) == 0;
  // Kept apart from the write result so that the descriptor is closed even after a failed write.
  const bool closed = ::close(descriptor) == 0;
  if (!written || !closed || ::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  SyncFolder(FolderOf(path));
  return true;
}

bool RemoveFileIfPresent(const std::string& path) { return ::unlink(path.c_str()) == 0 || errno == ENOENT; }

}  // namespace Utilities
