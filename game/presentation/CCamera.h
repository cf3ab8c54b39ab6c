#pragma once
// CCamera fits the orthographic camera of its object to the screen: within the designed range
// of screen shapes the designed height (or width) is shown exactly; beyond it the view grows
// along the long axis so that the designed width still fits. It re-fits whenever the screen's
// pixel size changes. One world unit is 200 design pixels.

#include <functional>
#include <vector>

#include "platform/engine/Camera.h"

class CCamera : public engine::Component {
 public:
  bool landscape = false;
  float minWidth = 720;
  float minHeight = 1280;
  float maxWidth = 720;
  float maxHeight = 1560;
  float virtualWidth = 0;
  float virtualHeight = 0;
  std::vector<std::function<void()>> onScreenSizeChanged;

  void Awake() override;
  void Update() override;

  float GetWidth() const { return width; }
  float GetHeight() const { return height; }

 private:
  static constexpr float DESIGN_PIXELS_PER_UNIT = 200;

  void UpdateCamera();
  void SetUpForPortrait();
  void SetUpForLandscape();

  int screenWidth = 0;
  int screenHeight = 0;
  float aspect = 1;
  engine::Camera* cam = nullptr;
  bool matchWidth = false;
  float width = 0;
  float height = 0;
  float minAspect = 1;
  float maxAspect = 1;
};
