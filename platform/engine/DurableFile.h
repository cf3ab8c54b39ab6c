#pragma once
// Files that must survive a crash: reading one whole while telling "there is no file" from
// "there is a file I could not read", replacing one so that a kill at any moment leaves the
// old or the new bytes under its name, and renaming or removing one durably. Every step that
// changes the disk first passes a hook, so tests can stop a process or fail a step exactly
// there instead of racing a kill against the clock.

#include <functional>
#include <string>
#include <string_view>

namespace engine::DurableFile {

enum class ReadStatus {
  Read,        // bytes holds the whole file
  Missing,     // nothing by that name (or a folder on the way is missing)
  Unreadable,  // something is there but its bytes could not be read: a folder, no permission, an I/O error
};

struct ReadResult {
  ReadStatus status = ReadStatus::Missing;
  std::string bytes;
  std::string error;  // why it could not be read
};

ReadResult Read(const std::string& path);
// What Read would find, without reading the bytes: Unreadable for anything but a regular file
// that can be opened.
ReadStatus Probe(const std::string& path);

bool Exists(const std::string& path);

// Writes path + ".tmp", syncs it, renames it over path and syncs the folder. On failure the
// temporary file is removed, path is untouched and false is returned.
bool Replace(const std::string& path, std::string_view contents);

// Renames from over to (replacing it) and syncs the folder.
bool Rename(const std::string& from, const std::string& to);

// True when the file is gone afterwards (also when it never existed); syncs the folder.
bool Remove(const std::string& path);

// Read passes "read" once it found the file (refusing it reads as an I/O error). The steps
// that change the disk, in the order Replace takes them: "open", "write", "sync", "close", "rename",
// "sync folder"; Rename takes "rename" and "sync folder", Remove "remove" and "sync folder".
// The hook sees the step and the path it acts on before the step runs; returning false makes
// the step fail as an I/O error would. An empty hook (the default) lets every step run.
using StepHook = std::function<bool(std::string_view step, const std::string& path)>;
void SetStepHook(StepHook hook);

}  // namespace engine::DurableFile
