#pragma once
// Writes the words of a caption over its ribbon. The ribbon art carries no text (the sprite
// renderer cannot draw any), so the caption object holds this component and a text child, and
// the words follow whichever ribbon the game shows: a ribbon in the world with its in-world
// text, or a ribbon image on the canvas with its UI text.

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Rendering.h"
#include "platform/engine/UI.h"

class CaptionWords : public engine::Component {
 public:
  engine::SpriteRenderer* ribbon = nullptr;
  engine::TextMesh* label = nullptr;
  engine::Image* ribbonImage = nullptr;
  engine::Text* labelText = nullptr;
  std::vector<std::pair<const engine::Sprite*, std::string>> wordsByRibbon;

  void OnEnable() override { Show(); }
  void Update() override { Show(); }

 private:
  void Show();
};
