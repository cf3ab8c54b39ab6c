#pragma once
// A flash that lives a fixed time, such as the bomb's explosion: when it starts it grows from
// a small scale to its full size and fades out over its life. Whoever made it destroys it.

#include "platform/engine/GameObject.h"
#include "platform/engine/Rendering.h"

class EffectPop : public engine::Component {
 public:
  engine::SpriteRenderer* spriteRenderer = nullptr;
  float startScale = 0.4f;
  float endScale = 1.0f;
  float growSeconds = 0.25f;
  float fadeSeconds = 0.7f;

  void Start() override;
};
