/*
 * Fills the share slot and turns a call on it into a share sheet, either at once without a picture
 * or from the callback of a screen capture. The component itself keeps no state between calls.
 */
#include "game/services/Share.h"

#include "game/services/ServiceSeams.h"
#include "platform/engine/Application.h"
#include "platform/engine/SingleInstance.h"
#include "platform/services/BuildSettings.h"
#include "platform/services/Services.h"

namespace {

// An empty filePath means that no picture goes along.
void OpenShareSheet(const std::string& filePath) {
  const services::BuildSettings& settings = services::BuildSettings::Current();
  services::Services::Current().share().Share({settings.displayTitle, settings.storePageUrl, filePath});
}

}  // namespace

void Share::Awake() {
  if (!engine::ClaimInstance(instance, this)) return;
  engine::GameObject::DontDestroyOnLoad(gameObject());
  ServiceSeams::Current().share.ShareClick.Fill([this](bool isShareImage) { ShareClick(isShareImage); }, this);
}

void Share::OnDestroy() { engine::ReleaseInstance(instance, this); }

void Share::ShareClick(bool isShareImage) {
  if (!isShareImage) {
    OpenShareSheet("");
    return;
  }
  const std::string folder = engine::Application::temporaryCachePath();
  // Without a folder the bare name is used, since a leading slash would point at the file system's
  // root. The callback copies the path because it outlives this call.
  const std::string path = folder.empty() ? kImageName : folder + "/" + kImageName;
  // A capture that never came is still shared, without the picture.
  engine::ScreenCapture::CaptureScreenshot(
      path, [path](bool written) { OpenShareSheet(written ? path : ""); }, this);
}
