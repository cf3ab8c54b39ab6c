#pragma once
// The disk side of the store: reading a file whole, and replacing a file so that a crash or a
// kill at any moment leaves either the old or the new content, never a truncated file.

#include <optional>
#include <string>
#include <string_view>

namespace Utilities {

// The file's bytes; nothing when it does not exist or cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);

// Writes a temporary file next to path, syncs it to disk and renames it over path. On failure
// the temporary file is removed, path is untouched and false is returned.
bool ReplaceFileContents(const std::string& path, std::string_view contents);

// True when the file is gone afterwards (also when it never existed).
bool RemoveFileIfPresent(const std::string& path);

}  // namespace Utilities
