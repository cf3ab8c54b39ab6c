#pragma once
// Writes the words of an end caption over its ribbon. The ribbon art carries no text (the
// sprite renderer cannot draw any), so the caption object holds this component and a text
// child, and the words follow whichever ribbon the game shows.

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Rendering.h"

class CaptionWords : public engine::Component {
 public:
  engine::SpriteRenderer* ribbon = nullptr;
  engine::TextMesh* label = nullptr;
  std::vector<std::pair<const engine::Sprite*, std::string>> wordsByRibbon;

  void OnEnable() override { Show(); }
  void Update() override { Show(); }

 private:
  void Show();
};
