#pragma once
// The scene "Demo": a board, a tray of pieces and a score on the night backdrop, animated by
// tweens of several eases and loops and by a timer that places a jewel every second. It shows
// that the engine, the tween library and a backend work together before the game exists.

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Rendering.h"

namespace demo {

inline constexpr const char* kSceneName = "Demo";

void RegisterDemoScene();

// Places a jewel on the next free cell every second, with a burst, and counts the score.
class DemoTicker : public engine::Component {
 public:
  std::vector<engine::SpriteRenderer*> freeCells;  // in the order they fill
  std::vector<const engine::Sprite*> jewels;  // by colour
  std::vector<const engine::Sprite*> bursts;  // by colour; nullptr: no burst
  engine::TextMesh* scoreText = nullptr;

  void Start() override;
  int ticks() const { return ticks_; }
  int score() const { return score_; }

 private:
  void Tick();

  int ticks_ = 0;
  int score_ = 0;
};

}  // namespace demo
