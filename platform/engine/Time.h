#pragma once
// Frame time as the game reads it. Logic never reads the OS clock: the backend hands every
// frame its real duration and the world derives scaled time from timeScale.

namespace engine {

struct TimeState {
  float timeScale = 1;
  float deltaTime = 0;          // scaled
  float unscaledDeltaTime = 0;  // real
  double time = 0;              // scaled seconds since the world began
  double unscaledTime = 0;      // real seconds since the world began
  long frameCount = 0;
  int targetFrameRate = -1;     // -1: the platform's default
};

// Accessors on the current world's time.
namespace Time {
float deltaTime();
float unscaledDeltaTime();
double time();
double unscaledTime();
float timeScale();
void set_timeScale(float scale);
long frameCount();
}  // namespace Time

}  // namespace engine
