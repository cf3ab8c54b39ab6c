#pragma once
// Sharing the app: the share sheet gets the app's display title as subject and its store page
// as text, and with isShareImage a picture of the screen as drawn at the end of this frame
// ("shared img.png" in the temporary cache folder, replacing the last one). The picture is
// taken by the backend after the frame is drawn, so the sheet opens a frame later; nothing
// waits for it. One component lives for the whole run, in instance; a second copy destroys
// itself.

#include "platform/engine/GameObject.h"

class Share : public engine::Component {
 public:
  static inline Share* instance = nullptr;
  static constexpr const char* kImageName = "shared img.png";

  void Awake() override;
  void OnDestroy() override;

  void ShareClick(bool isShareImage);
};
