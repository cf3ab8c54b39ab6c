#pragma once
// Opens a web address in the system's browser (or the store app for a store page). The public
// call records itself in the CallLog; an implementation supplies DoOpen.

#include <string>

namespace services {

class WebPages {
 public:
  virtual ~WebPages() = default;
  void Open(const std::string& url);

 protected:
  virtual void DoOpen(const std::string& url) = 0;
};

}  // namespace services
