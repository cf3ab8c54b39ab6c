#pragma once
// The desktop's share sheet: there is no system sheet, so the subject and the text go to the
// clipboard (ready to paste anywhere) and a short notice on the screen says what was copied and
// where the attached picture lies.

#include <string>
#include <vector>

#include "platform/services/ShareSheet.h"

namespace sdl {

class ClipboardShareSheet : public services::ShareSheet {
 public:
  // The clipboard's text for a request: the subject on the first line, the text on the second.
  static std::string ClipboardText(const services::ShareRequest& request);
  // What the notice says.
  static std::vector<std::string> NoticeLines(const services::ShareRequest& request);

 protected:
  void DoShare(const services::ShareRequest& request) override;
};

}  // namespace sdl
