#include "platform/backend/sdl/FramePacer.h"

#include <SDL.h>

#include "platform/engine/FrameStep.h"

namespace sdl {

FramePacer::FramePacer() : frequency_(SDL_GetPerformanceFrequency()) {}

double FramePacer::Now() const {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(frequency_);
}

double FramePacer::FrameSeconds(int targetFrameRate) {
  return 1.0 / (targetFrameRate > 0 ? targetFrameRate : kDefaultFrameRate);
}

double FramePacer::BeginFrame(int targetFrameRate) {
  double now = Now();
  double elapsed = frameStart_ < 0 ? FrameSeconds(targetFrameRate) : now - frameStart_;
  frameStart_ = now;
  return engine::BoundedFrameSeconds(elapsed);
}

void FramePacer::EndFrame(int targetFrameRate) {
  double remaining = frameStart_ + FrameSeconds(targetFrameRate) - Now();
  // SDL_Delay sleeps at least the asked whole milliseconds; the fraction left is not worth a spin.
  if (remaining >= 0.001) SDL_Delay(static_cast<Uint32>(remaining * 1000));
}

}  // namespace sdl
