/*
 * Wraps the POSIX file calls so that a caller learns whether bytes reached the disk. Replace
 * builds the new file beside the old one and swaps it in by a rename, and the functions that
 * change a name then sync its folder. The steps ask Allowed first, which consults one hook shared
 * by the whole process. Failures come back as results, not as exceptions.
 */
#include "platform/engine/DurableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine::DurableFile {

namespace {

StepHook& Hook() {
  // A function-local static is built on first use, so the hook can be set during start-up of other
  // statics.
  static StepHook hook;
  return hook;
}

bool Allowed(std::string_view step, const std::string& path) {
  const StepHook& hook = Hook();
  return !hook || hook(step, path);
}

// write() may take fewer bytes than offered, so the rest is offered again until nothing is left; a
// call interrupted by a signal is simply repeated.
bool WriteAll(int descriptor, std::string_view contents) {
  while (!contents.empty()) {
    const ssize_t written = ::write(descriptor, contents.data(), contents.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    contents.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// The folder to sync: "a.json" gives ".", "/a.json" gives "/", and "/data/a.json" gives "/data".
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Makes a rename or removal itself durable; a file system that cannot sync folders loses
// nothing but that guarantee, so its failure is ignored.
void SyncFolder(const std::string& path) {
  const std::string folder = FolderOf(path);
  // A refusal here only skips the sync; the rename or removal before it still counts as done.
  if (!Allowed("sync folder", folder)) return;
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return;
  ::fsync(descriptor);
  ::close(descriptor);
}

ReadResult Unreadable(int error) {
  ReadResult result;
  result.status = ReadStatus::Unreadable;
  result.error = std::strerror(error);
  return result;
}

}  // namespace

ReadResult Read(const std::string& path) {
  // Non-blocking, so that a pipe or device of that name is refused instead of waited on.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (descriptor < 0) {
    // The default result is Missing. Any other error must not look like that, or a caller could
    // take a file it cannot open for one that was never written.
    if (errno == ENOENT || errno == ENOTDIR) return {};
    return Unreadable(errno);
  }
  ReadResult result;
  struct stat info {};
  if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
    const int error = S_ISDIR(info.st_mode) ? EISDIR : errno != 0 ? errno : EINVAL;
    ::close(descriptor);
    return Unreadable(error);
  }
  if (!Allowed("read", path)) {
    ::close(descriptor);
    return Unreadable(EIO);
  }
  char buffer[64 * 1024];
  while (true) {
    const ssize_t read = ::read(descriptor, buffer, sizeof buffer);
    if (read == 0) break;
    if (read < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(descriptor);
      // Bytes read so far are dropped, so a caller never gets part of a file as the whole.
      return Unreadable(error);
    }
    result.bytes.append(buffer, static_cast<std::size_t>(read));
  }
  ::close(descriptor);
  result.status = ReadStatus::Read;
  return result;
}

ReadStatus Probe(const std::string& path) {
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (descriptor < 0) return errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Unreadable;
  struct stat info {};
  const bool regular = ::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode);
  ::close(descriptor);
  return regular ? ReadStatus::Read : ReadStatus::Unreadable;
}

bool Exists(const std::string& path) {
  struct stat info {};
  // lstat does not follow links: a link to a missing target exists here, while Read and Probe call
  // it Missing.
  return ::lstat(path.c_str(), &info) == 0;
}

bool Replace(const std::string& path, std::string_view contents) {
  // In the same folder, because rename() cannot cross file systems.
  const std::string temporary = path + ".tmp";
  if (!Allowed("open", temporary)) return false;
  const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (descriptor < 0) return false;
  // The contents must be synced before the rename; otherwise a crash could leave the new name on a
  // file whose bytes never reached the disk.
  const bool written = Allowed("write", temporary) && WriteAll(descriptor, contents) &&
                       Allowed("sync", temporary) && ::fsync(descriptor) == 0;
  const bool mayClose = Allowed("close", temporary);
  // The descriptor is closed even when the hook refuses the step, so that a simulated failure
  // leaks nothing.
  const bool closed = ::close(descriptor) == 0 && mayClose;
  if (!written || !closed || !Allowed("rename", path) || ::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  SyncFolder(path);
  return true;
}

bool Rename(const std::string& from, const std::string& to) {
  if (!Allowed("rename", to) || ::rename(from.c_str(), to.c_str()) != 0) return false;
  SyncFolder(to);
  return true;
}

bool Remove(const std::string& path) {
  if (!Allowed("remove", path)) return false;
  // A file that was not there counts as removed, and with no change to its folder there is nothing
  // to sync.
  if (::unlink(path.c_str()) != 0) return errno == ENOENT;
  SyncFolder(path);
  return true;
}

void SetStepHook(StepHook hook) { Hook() = std::move(hook); }

}  // namespace engine::DurableFile
