#pragma once
// The orthographic camera: orthographicSize is half the visible height in world units, the
// width follows the screen's aspect. Screen points are pixels from the bottom left, y up.

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace engine {

class Camera : public Component {
 public:
  float orthographicSize = 5;
  Color backgroundColor = Color::black();

  void Awake() override;
  void OnDestroy() override;

  float aspect() const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Affine2D worldToScreen() const;

  // The first live camera (the scene's main camera), or nullptr.
  static Camera* main();
};

namespace Screen {
int width();
int height();
// Backends call this when the window or canvas changes size.
void SetSize(int width, int height);
}  // namespace Screen

}  // namespace engine
