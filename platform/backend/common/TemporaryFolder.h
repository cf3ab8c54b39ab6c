#pragma once
// A fresh, empty folder under the system's temporary folder, removed with everything in it
// when this object goes away. Headless worlds keep their preference files and caches there.

#include <string>

namespace backend {

class TemporaryFolder {
 public:
  explicit TemporaryFolder(const std::string& prefix = "vantor");
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace backend
