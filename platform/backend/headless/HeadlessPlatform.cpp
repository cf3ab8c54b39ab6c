/*
 * Voices are simulated without any ticking: each stores timestamps, and its progress is worked out
 * from the clock when someone asks. Other requests are appended to lists or counted for the caller
 * to inspect. HTTP goes to a curl worker, and HttpGet can block until the job is done.
 */
#include "platform/backend/headless/HeadlessPlatform.h"

#include <chrono>
#include <thread>

#include <cstdio>

#include "platform/engine/World.h"

namespace headless {

HeadlessPlatform::HeadlessPlatform(std::function<double()> clock) : clock_(std::move(clock)) {}

double HeadlessPlatform::Now() const {
  if (clock_) return clock_();
  return engine::World::Exists() ? engine::World::Current().time().unscaledTime : 0;
}

// A voice started at 10 and paused at 12 has played 2 seconds; resumed at 20 and asked at 21, it
// gives 2 + 1 = 3.
double HeadlessPlatform::Played(const Voice& voice) const {
  return voice.paused ? voice.playedBeforePause : voice.playedBeforePause + (Now() - voice.resumedAt);
}

int HeadlessPlatform::PlayVoice(const engine::AudioClip& clip, float volume, bool loop) {
  int id = nextVoice_++;
  double now = Now();
  voices_[id] = Voice{clip.length, volume, loop, false, 0, now};
  played_.push_back(PlayedSound{id, clip.name, volume, loop, now});
  return id;
}

void HeadlessPlatform::StopVoice(int voice) { voices_.erase(voice); }

void HeadlessPlatform::PauseVoice(int voice, bool paused) {
  auto found = voices_.find(voice);
  // Repeating the present state must do nothing: a second resume would reset resumedAt and lose
  // the time played since the first.
  if (found == voices_.end() || found->second.paused == paused) return;
  Voice& v = found->second;
  // Worked out while paused is still false; with the flag set first, Played would return the old
  // total.
  if (paused) v.playedBeforePause = Played(v);
  else v.resumedAt = Now();
  v.paused = paused;
}

void HeadlessPlatform::SetVoiceVolume(int voice, float volume) {
  auto found = voices_.find(voice);
  if (found != voices_.end()) found->second.volume = volume;
}

bool HeadlessPlatform::IsVoicePlaying(int voice) {
  auto found = voices_.find(voice);
  if (found == voices_.end()) return false;
  const Voice& v = found->second;
  // A paused voice reports false but stays in the map, so it can be resumed.
  if (v.paused) return false;
  if (v.loop || Played(v) < v.length) return true;
  voices_.erase(found);  // a finished voice is gone, as in a mixer
  return false;
}

float HeadlessPlatform::voiceVolume(int voice) const {
  auto found = voices_.find(voice);
  return found == voices_.end() ? -1 : found->second.volume;
}

std::shared_ptr<engine::HttpJob> HeadlessPlatform::HttpGet(const engine::HttpRequest& request) {
  if (!http_) http_ = std::make_unique<backend::CurlHttpWorker>();
  std::shared_ptr<engine::HttpJob> job = http_->Get(request);
  // The acquire load pairs with the worker's release store, so the response is complete once the
  // loop ends.
  while (waitForHttp_ && !job->done.load(std::memory_order_acquire))
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return job;
}

void HeadlessPlatform::Log(engine::LogLevel level, const std::string& message) {
  logs_.push_back(LogLine{level, message});
  if (!echoLogs_) return;
  const char* prefix = level == engine::LogLevel::Warning ? "warning: " : level == engine::LogLevel::Error ? "error: " : "";
  std::fprintf(stderr, "%s%s\n", prefix, message.c_str());
}

std::vector<std::string> HeadlessPlatform::TakeScreenshotRequests() {
  std::vector<std::string> taken;
  taken.swap(screenshotRequests_);
  return taken;
}

}  // namespace headless

