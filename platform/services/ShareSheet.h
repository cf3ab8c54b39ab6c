#pragma once
// The device's share sheet: a subject and a text, with an image file attached or not. The
// public call records itself in the CallLog; an implementation supplies DoShare. Nothing is
// reported back.

#include <string>

namespace services {

struct ShareRequest {
  std::string subject;
  std::string text;
  std::string filePath;  // empty: nothing attached
};

class ShareSheet {
 public:
  virtual ~ShareSheet() = default;
  void Share(const ShareRequest& request);

 protected:
  virtual void DoShare(const ShareRequest& request) = 0;
};

}  // namespace services
