/*
 * Maps between world units and screen pixels and finds the camera in use. Cameras enter the
 * world's registry on Awake and leave it on OnDestroy, and main() picks from that list. Both point
 * conversions go through worldToScreen(), so they stay inverses of each other.
 */
#include "platform/engine/Camera.h"

#include "platform/engine/Registry.h"
#include "platform/engine/World.h"

namespace engine {

Registry& CurrentRegistry() { return World::Current().Extension<Registry>(); }

void Camera::Awake() { CurrentRegistry().cameras.Add(this); }
void Camera::OnDestroy() { CurrentRegistry().cameras.Remove(this); }

Camera* Camera::main() {
  for (Camera* camera : CurrentRegistry().cameras.items())
    if (camera->isActiveAndEnabled()) return camera;
  return nullptr;
}

float Camera::aspect() const {
  // A screen with no height yet counts as square instead of dividing by zero.
  return Screen::height() > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()) : 1.0f;
}

// Pixels per world unit is screenHeight / (2 * orthographicSize); the camera's position maps
// to the centre of the screen.
Affine2D Camera::worldToScreen() const {
  float pixelsPerUnit = static_cast<float>(Screen::height()) / (2 * orthographicSize);
  Vector3 centre = transform()->position();
  // On an 800 x 600 screen with size 5, a unit is 60 pixels; a camera at x = 2 gives the offset
  // 400 - 120 = 280, so world x 2 lands on 120 + 280 = 400, the centre.
  return {pixelsPerUnit,
          0,
          0,
          pixelsPerUnit,
          Screen::width() / 2.0f - centre.x * pixelsPerUnit,
          Screen::height() / 2.0f - centre.y * pixelsPerUnit};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  Vector2 world = worldToScreen().Inverse().Apply(screen.xy());
  // screen.z is the depth from the camera, as WorldToScreenPoint returns it.
  return {world.x, world.y, transform()->position().z + screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  Vector2 screen = worldToScreen().Apply(world.xy());
  return {screen.x, screen.y, world.z - transform()->position().z};
}

namespace Screen {
int width() { return World::Current().config().screenWidth; }
int height() { return World::Current().config().screenHeight; }
void SetSize(int width, int height) { World::Current().SetScreenSize(width, height); }
}  // namespace Screen

}  // namespace engine
