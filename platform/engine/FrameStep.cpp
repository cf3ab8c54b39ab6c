/*
 * Bounds the frame time and hands the gathered input to the world.
 */
#include "platform/engine/FrameStep.h"

#include <algorithm>

#include "platform/engine/World.h"

namespace engine {

float BoundedFrameSeconds(double measuredSeconds) {
  // A clock that went back gives 0, and 2 seconds give a third.
  return static_cast<float>(std::clamp(measuredSeconds, 0.0, kLongestFrameSeconds));
}

void StepFrame(World& world, FrameInput& input, float realDeltaSeconds) {
  // Before Step, so that the step sees this frame's input.
  world.input().BeginFrame(std::move(input.touches_), std::move(input.keysDown_), std::move(input.typedText_));
  // Moved-from containers have unspecified contents, so they are replaced.
  input = FrameInput{};
  world.Step(realDeltaSeconds);
}

}  // namespace engine
