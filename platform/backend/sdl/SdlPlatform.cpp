/*
 * Voice calls go straight to the mixer, the HTTP worker is created by the first request and reused
 * by later ones, and screenshot paths queue up until they are taken.
 */
#include "platform/backend/sdl/SdlPlatform.h"

#include <SDL.h>

#include <cstdio>

#include "platform/backend/common/CurlHttpWorker.h"

namespace sdl {

// Defined here, like the destructor, because the header only forward-declares CurlHttpWorker and
// unique_ptr needs the complete type to delete it.
SdlPlatform::SdlPlatform() = default;
SdlPlatform::~SdlPlatform() = default;

int SdlPlatform::PlayVoice(const engine::AudioClip& clip, float volume, bool loop) {
  return mixer_.Play(clip, volume, loop);
}

void SdlPlatform::OpenURL(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) != 0) Log(engine::LogLevel::Warning, "cannot open " + url + ": " + SDL_GetError());
}

std::shared_ptr<engine::HttpJob> SdlPlatform::HttpGet(const engine::HttpRequest& request) {
  if (!http_) http_ = std::make_unique<backend::CurlHttpWorker>();
  return http_->Get(request);
}

void SdlPlatform::Log(engine::LogLevel level, const std::string& message) {
  const char* prefix = level == engine::LogLevel::Warning ? "warning: " : level == engine::LogLevel::Error ? "error: " : "";
  std::fprintf(stderr, "%s%s\n", prefix, message.c_str());
}

std::vector<std::string> SdlPlatform::TakeScreenshotRequests() {
  std::vector<std::string> requests;
  // Swapping with an empty list clears the queue, so a path is handed over once.
  requests.swap(screenshotRequests_);
  return requests;
}

}  // namespace sdl
