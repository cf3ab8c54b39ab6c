/*
 * Sizes and centres the sprite from the camera's current view on every frame, so changes of zoom
 * or shape need no event.
 */
#include "game/presentation/ScreenBackdrop.h"

#include <algorithm>

void ScreenBackdrop::Cover() {
  auto* renderer = gameObject()->GetComponent<engine::SpriteRenderer>();
  if (!camera || !renderer || !renderer->sprite) return;
  const engine::Vector2 art = renderer->sprite->size;
  const float viewHeight = 2 * camera->orthographicSize;
  const float viewWidth = viewHeight * camera->aspect();
  // The larger ratio covers both axes: 10x20 art in a 15x20 view takes max(1.5, 1) = 1.5 and
  // becomes 15x30.
  const float scale = std::max(viewWidth / art.x, viewHeight / art.y);
  renderer->size = art * scale;
  const engine::Vector3 eye = camera->transform()->position();
  transform()->set_position({eye.x, eye.y, transform()->position().z});
}
