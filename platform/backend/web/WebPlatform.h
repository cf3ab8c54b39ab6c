#pragma once
// The engine's platform in the browser: voices through Web Audio (silent until the page has
// the synthesised clip and the player's first touch has unlocked sound), web addresses in a
// new tab, HTTP through the browser's fetch, log lines on the console, and the persistent
// folder stored in IndexedDB whenever the game says it wrote there. Whether a voice still
// plays is kept here on the page's clock from the clip's length, so the game sees the same
// answer whether or not the listener hears it. Screenshots and quitting are requests the
// frame loop serves.

#include <map>
#include <string>
#include <vector>

#include "platform/engine/Platform.h"

namespace web {

class WebPlatform : public engine::Platform {
 public:
  int PlayVoice(const engine::AudioClip& clip, float volume, bool loop) override;
  void StopVoice(int voice) override;
  void PauseVoice(int voice, bool paused) override;
  void SetVoiceVolume(int voice, float volume) override;
  bool IsVoicePlaying(int voice) override;

  void OpenURL(const std::string& url) override;
  void Quit() override { quitRequested_ = true; }
  void RequestScreenshot(const std::string& path) override { screenshotRequests_.push_back(path); }
  std::shared_ptr<engine::HttpJob> HttpGet(const engine::HttpRequest& request) override;
  void Log(engine::LogLevel level, const std::string& message) override;
  void PersistentDataWritten() override;

  // Keeps every sound played for the test hook's state report.
  void set_recordSounds(bool record) { recordSounds_ = record; }
  const std::vector<engine::PlayedSound>& playedSounds() const { return played_; }
  bool TakeQuitRequest();
  std::vector<std::string> TakeScreenshotRequests();

 private:
  struct Voice {
    float length = 0;
    bool loop = false;
    bool paused = false;
    double playedBeforePause = 0;
    double resumedAt = 0;
  };
  static double Now();
  double Played(const Voice& voice) const;
  void Forget(int voice);

  int nextVoice_ = 1;
  std::map<int, Voice> voices_;
  bool recordSounds_ = false;
  std::vector<engine::PlayedSound> played_;
  bool quitRequested_ = false;
  std::vector<std::string> screenshotRequests_;
};

}  // namespace web
