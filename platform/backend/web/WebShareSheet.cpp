#include "platform/backend/web/WebShareSheet.h"

#include "platform/services/Notice.h"

extern "C" {
// Non-zero when the browser's share sheet was asked to open; zero when the text went to the
// clipboard instead.
int vantor_share(const char* subject, const char* text, const char* filePath);
}

namespace web {

void WebShareSheet::DoShare(const services::ShareRequest& request) {
  if (vantor_share(request.subject.c_str(), request.text.c_str(), request.filePath.c_str()) == 0)
    services::ShowNotice({"Copied to the clipboard: " + request.subject});
}

}  // namespace web
