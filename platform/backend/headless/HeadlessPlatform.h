#pragma once
// The platform of the headless backend. Sounds are not mixed but recorded: every PlayVoice
// with its clip name, volume and the world's unscaled time, and a voice counts as playing
// until its clip's length has passed in virtual time (for ever when looping) or it is
// stopped; a paused voice does not advance. Web addresses opened, quit requests, screenshot
// requests and log lines are recorded for tests; HTTP goes to real servers through libcurl.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/common/CurlHttpWorker.h"
#include "platform/engine/Platform.h"

namespace headless {

using PlayedSound = engine::PlayedSound;

struct LogLine {
  engine::LogLevel level = engine::LogLevel::Info;
  std::string message;
};

class HeadlessPlatform : public engine::Platform {
 public:
  // clock: the virtual time voices advance on; by default the current world's unscaled time.
  explicit HeadlessPlatform(std::function<double()> clock = {});

  int PlayVoice(const engine::AudioClip& clip, float volume, bool loop) override;
  void StopVoice(int voice) override;
  void PauseVoice(int voice, bool paused) override;
  void SetVoiceVolume(int voice, float volume) override;
  bool IsVoicePlaying(int voice) override;

  void OpenURL(const std::string& url) override { openedUrls_.push_back(url); }
  void Quit() override { ++quitRequests_; }
  void RequestScreenshot(const std::string& path) override { screenshotRequests_.push_back(path); }
  std::shared_ptr<engine::HttpJob> HttpGet(const engine::HttpRequest& request) override;
  void Log(engine::LogLevel level, const std::string& message) override;

  // Everything played since the start, in order.
  const std::vector<PlayedSound>& playedSounds() const { return played_; }
  // The volume a voice has now (after SetVoiceVolume), or -1 for an unknown voice.
  float voiceVolume(int voice) const;
  const std::vector<std::string>& openedUrls() const { return openedUrls_; }
  int quitRequests() const { return quitRequests_; }
  const std::vector<LogLine>& logs() const { return logs_; }
  void set_echoLogs(bool echo) { echoLogs_ = echo; }
  // Each request is finished before HttpGet returns, so its answer reaches the game in the
  // next frame whatever the network's timing: runs stay reproducible.
  void set_waitForHttp(bool wait) { waitForHttp_ = wait; }
  // Hands over the screenshot paths asked for since the last call (the app draws them).
  std::vector<std::string> TakeScreenshotRequests();

 private:
  struct Voice {
    float length = 0;
    float volume = 1;
    bool loop = false;
    bool paused = false;
    double playedBeforePause = 0;  // virtual seconds played up to the last pause
    double resumedAt = 0;
  };
  double Now() const;
  double Played(const Voice& voice) const;

  std::function<double()> clock_;
  int nextVoice_ = 1;
  std::map<int, Voice> voices_;
  std::vector<PlayedSound> played_;
  std::vector<std::string> openedUrls_;
  int quitRequests_ = 0;
  std::vector<std::string> screenshotRequests_;
  std::vector<LogLine> logs_;
  bool echoLogs_ = false;
  bool waitForHttp_ = false;
  std::unique_ptr<backend::CurlHttpWorker> http_;  // started on the first request
};

}  // namespace headless
