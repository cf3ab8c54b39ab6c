#pragma once
// What the engine needs from a backend: a mixer, the system calls and HTTP. Drawing is not
// here: the engine produces a draw list and the backend reads it after each frame.

#include <memory>
#include <string>

#include "platform/engine/Audio.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Http.h"

namespace engine {

class Platform {
 public:
  virtual ~Platform() = default;

  // Returns a voice id > 0, or 0 when nothing could be played.
  virtual int PlayVoice(const AudioClip& clip, float volume, bool loop) = 0;
  virtual void StopVoice(int voice) = 0;
  virtual void PauseVoice(int voice, bool paused) = 0;
  virtual void SetVoiceVolume(int voice, float volume) = 0;
  virtual bool IsVoicePlaying(int voice) = 0;

  virtual void OpenURL(const std::string& url) = 0;
  virtual void Quit() = 0;
  // Writes the next drawn frame as a PNG file at path.
  virtual void RequestScreenshot(const std::string& path) = 0;
  // Performs the request with its method, headers and body (the name predates POST).
  virtual std::shared_ptr<HttpJob> HttpGet(const HttpRequest& request) = 0;
  virtual void Log(LogLevel level, const std::string& message) = 0;
  // Files in the persistent-data folder changed. A platform that keeps that folder somewhere
  // else than on a disk (the browser's database) stores it now; the others have nothing to do.
  virtual void PersistentDataWritten() {}
};

// A platform with no devices: silence, no network, logs to stderr. Pure-logic tests use it.
class NullPlatform : public Platform {
 public:
  int PlayVoice(const AudioClip&, float, bool) override { return 0; }
  void StopVoice(int) override {}
  void PauseVoice(int, bool) override {}
  void SetVoiceVolume(int, float) override {}
  bool IsVoicePlaying(int) override { return false; }
  void OpenURL(const std::string&) override {}
  void Quit() override {}
  void RequestScreenshot(const std::string&) override {}
  std::shared_ptr<HttpJob> HttpGet(const HttpRequest& request) override;
  void Log(LogLevel level, const std::string& message) override;
};

}  // namespace engine
