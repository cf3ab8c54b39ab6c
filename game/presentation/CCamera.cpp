/*
 * Turns the screen's aspect ratio into an orthographic size. Awake derives the allowed aspect
 * range from the design sizes; UpdateCamera then has the portrait or landscape method set the
 * camera, and only after that works out virtualWidth and virtualHeight and calls the listeners,
 * which therefore see finished values.
 */
#include "game/presentation/CCamera.h"

#include <algorithm>

void CCamera::Awake() {
  cam = gameObject()->GetComponent<engine::Camera>();
  matchWidth = minWidth == maxWidth;
  if (landscape) {
    minAspect = minWidth / std::min(minHeight, maxHeight);
    maxAspect = maxWidth / std::max(minHeight, maxHeight);
  } else {
    minAspect = minHeight / std::max(minWidth, maxWidth);
    maxAspect = maxHeight / std::min(minWidth, maxWidth);
  }
  UpdateCamera();
}

void CCamera::Update() {
  if (engine::Screen::width() != screenWidth || engine::Screen::height() != screenHeight) UpdateCamera();
}

void CCamera::UpdateCamera() {
  screenWidth = engine::Screen::width();
  screenHeight = engine::Screen::height();
  // The size is recorded before this return, so a zero-sized screen is not tried again until its
  // size changes.
  if (screenWidth <= 0 || screenHeight <= 0 || !cam) return;
  float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
  aspect = landscape ? w / h : h / w;
  if (landscape) SetUpForLandscape();
  else SetUpForPortrait();
  virtualHeight = cam->orthographicSize * DESIGN_PIXELS_PER_UNIT;
  virtualWidth = landscape ? virtualHeight * aspect : virtualHeight / aspect;
  // Walks a copy, so a listener may add or remove entries while it runs.
  auto listeners = onScreenSizeChanged;
  for (auto& listener : listeners) listener();
}

void CCamera::SetUpForPortrait() {
  float a = std::clamp(aspect, minAspect, maxAspect);
  if (matchWidth) {
    width = minWidth / DESIGN_PIXELS_PER_UNIT;
    height = a * width;
  } else {
    height = minHeight / DESIGN_PIXELS_PER_UNIT;
    width = height / a;
  }
  // With the default sizes a 1080 x 2160 screen has aspect 2, inside the range 1.78 to 2.17, and
  // gets 2 * 3.6 = 7.2; at 1080 x 2400 the aspect 2.22 is past it, and 2.22 * 3.6 = 8 keeps the
  // full width in view.
  cam->orthographicSize = aspect < maxAspect ? height : aspect * width;
}

void CCamera::SetUpForLandscape() {
  float a = std::clamp(aspect, minAspect, maxAspect);
  if (matchWidth) {
    width = minWidth / DESIGN_PIXELS_PER_UNIT;
    height = width / a;
  } else {
    height = minHeight / DESIGN_PIXELS_PER_UNIT;
    width = a * height;
  }
  cam->orthographicSize = aspect < minAspect ? width / aspect : height;
}
