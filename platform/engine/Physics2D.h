#pragma once
// Box colliders and the 2D ray cast the touch handling uses. A collider lies on its object's
// layer; a ray meets only colliders whose layer bit is in the mask, and reports the first one
// met along the segment (a ray that starts inside a collider meets it at distance 0).

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace engine {

class BoxCollider2D : public Component {
 public:
  Vector2 size{1, 1};
  Vector2 offset;
  void Awake() override;
  void OnDestroy() override;
};

struct RaycastHit2D {
  BoxCollider2D* collider = nullptr;
  Vector2 point;
  float distance = 0;
  explicit operator bool() const { return collider != nullptr; }
  Transform* transform() const { return collider ? collider->transform() : nullptr; }
};

namespace Physics2D {
constexpr int AllLayers = ~0;
RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask = AllLayers);
}  // namespace Physics2D

}  // namespace engine
