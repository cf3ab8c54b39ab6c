#pragma once
// The pop-up that follows a clear: the points in a label of the piece's colour and, from two
// lines up, a praise image above it. The label bounces in at the middle of the cleared cells of
// the piece; with praise both are pulled in from the sides so that they stay on the board.
// The labels and the praise object are shared by every clear: a second pop-up within the
// times below takes them over, and the first one's hide timer hides them for both.
// One per play scene, in instance; a second copy destroys itself.

#include <string>
#include <vector>

#include "platform/engine/Rendering.h"

class ScoreAndEffect : public engine::Component {
 public:
  static inline ScoreAndEffect* instance = nullptr;
  static constexpr float GROW_SECONDS = 1.0f;
  static constexpr float HIDE_SECONDS = 1.2f;
  static constexpr float LABEL_DELAY_SECONDS = 0.4f;
  static constexpr float LABEL_HIDE_WITH_PRAISE_SECONDS = 1.6f;

  std::vector<engine::Transform*> scores;      // one label per piece colour id
  std::vector<const engine::Sprite*> effects;  // praise for k + 2 lines
  engine::SpriteRenderer* sprEffect = nullptr;
  std::vector<engine::TextMesh*> txtScores;    // indexed like scores
  engine::Transform* effect = nullptr;

  void SetActive(int row, int typeBlockID, engine::Vector3 po, int score);
  static float PosXLimit(int id, float PosX);

  void Awake() override;
  void OnDestroy() override;
};
