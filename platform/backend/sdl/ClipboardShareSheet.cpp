/*
 * Shares by putting the request's subject and text on the SDL clipboard, then showing an on-screen
 * notice that names the subject and, when there is one, the picture's path.
 */
#include "platform/backend/sdl/ClipboardShareSheet.h"

#include <SDL.h>

#include "platform/engine/Debug.h"
#include "platform/services/Notice.h"

namespace sdl {

std::string ClipboardShareSheet::ClipboardText(const services::ShareRequest& request) {
  return request.subject + "\n" + request.text;
}

std::vector<std::string> ClipboardShareSheet::NoticeLines(const services::ShareRequest& request) {
  std::vector<std::string> lines{"Copied to the clipboard: " + request.subject};
  if (!request.filePath.empty()) lines.push_back("Picture saved: " + request.filePath);
  return lines;
}

void ClipboardShareSheet::DoShare(const services::ShareRequest& request) {
  // The notice claims a copy, so a failed clipboard call logs a warning and shows nothing.
  if (SDL_SetClipboardText(ClipboardText(request).c_str()) != 0) {
    engine::Debug::LogWarning(std::string("share: cannot use the clipboard: ") + SDL_GetError());
    return;
  }
  services::ShowNotice(NoticeLines(request));
}

}  // namespace sdl
