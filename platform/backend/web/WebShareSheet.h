#pragma once
// The browser's share sheet (Web Share): the subject and the text, with the picture as a PNG
// file where the browser can share files. A browser without a share sheet gets the subject and
// the text on the clipboard instead, and a short notice on the screen says so.

#include "platform/services/ShareSheet.h"

namespace web {

class WebShareSheet : public services::ShareSheet {
 protected:
  void DoShare(const services::ShareRequest& request) override;
};

}  // namespace web
