#pragma once
// The engine's platform on the desktop: sound through SDL_mixer, web addresses through the
// system's browser, HTTP on a libcurl worker thread, log lines on stderr. Quitting and
// screenshots are requests that the app's frame loop serves: a screenshot is taken from the
// next drawn frame, and a quit ends the loop after the current frame.

#include <memory>
#include <string>
#include <vector>

#include "platform/backend/sdl/SdlMixer.h"
#include "platform/engine/Platform.h"

namespace backend {
class CurlHttpWorker;
}

namespace sdl {

class SdlPlatform : public engine::Platform {
 public:
  SdlPlatform();
  ~SdlPlatform() override;

  int PlayVoice(const engine::AudioClip& clip, float volume, bool loop) override;
  void StopVoice(int voice) override { mixer_.Stop(voice); }
  void PauseVoice(int voice, bool paused) override { mixer_.Pause(voice, paused); }
  void SetVoiceVolume(int voice, float volume) override { mixer_.SetVolume(voice, volume); }
  bool IsVoicePlaying(int voice) override { return mixer_.IsPlaying(voice); }

  void OpenURL(const std::string& url) override;
  void Quit() override { quitRequested_ = true; }
  void RequestScreenshot(const std::string& path) override { screenshotRequests_.push_back(path); }
  std::shared_ptr<engine::HttpJob> HttpGet(const engine::HttpRequest& request) override;
  void Log(engine::LogLevel level, const std::string& message) override;

  const SdlMixer& mixer() const { return mixer_; }
  bool quitRequested() const { return quitRequested_; }
  // Hands over the screenshot paths asked for since the last call.
  std::vector<std::string> TakeScreenshotRequests();

 private:
  SdlMixer mixer_;
  bool quitRequested_ = false;
  std::vector<std::string> screenshotRequests_;
  std::unique_ptr<backend::CurlHttpWorker> http_;  // started on the first request
};

}  // namespace sdl
