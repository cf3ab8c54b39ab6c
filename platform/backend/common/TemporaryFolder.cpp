/*
 * The constructor has mkdtemp create a uniquely named directory or throws; the destructor deletes
 * the stored path.
 */
#include "platform/backend/common/TemporaryFolder.h"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <vector>

namespace backend {

TemporaryFolder::TemporaryFolder(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  // mkdtemp overwrites the X's in place, so it needs a writable, null-terminated copy.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!mkdtemp(buffer.data())) throw std::runtime_error("cannot make a temporary folder from " + pattern);
  path_ = buffer.data();
}

TemporaryFolder::~TemporaryFolder() {
  // Receives filesystem errors that would otherwise be thrown out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace backend
