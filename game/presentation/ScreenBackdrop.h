#pragma once
// Keeps a full-screen backdrop sprite covering everything the camera shows, whatever the
// screen's shape: the art is scaled up uniformly (never stretched) until it covers the view,
// and follows the camera's position.

#include "platform/engine/Camera.h"
#include "platform/engine/Rendering.h"

class ScreenBackdrop : public engine::Component {
 public:
  engine::Camera* camera = nullptr;

  void Start() override { Cover(); }
  void Update() override { Cover(); }

 private:
  void Cover();
};
