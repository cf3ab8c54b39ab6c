#pragma once
// The play screen's score and best counters and its settings button. The counters count to a
// new value over a second; a new start shows 0 and the variant's stored best at once. The
// settings button opens the settings panel and pauses the game, unless the game is paused
// already or a panel is on its way in or out. One per play scene, in instance; a second copy
// destroys itself.

#include <cstdint>

#include "platform/engine/Rendering.h"
#include "platform/tween/Tween.h"

class GamePlayUI : public engine::Component {
 public:
  static inline GamePlayUI* instance = nullptr;
  static constexpr float COUNT_SECONDS = 1.0f;

  engine::TextMesh* txtScore = nullptr;
  engine::TextMesh* txtBest = nullptr;

  int Score() const { return score; }
  void SetScoreShown(int value);
  int Best() const { return bestScore; }
  void SetBestShown(int value);

  void SetScore(int score);
  void SetBest(int bestScore);
  void ResetScore();
  void SettingClick();

  void Awake() override;
  void OnDestroy() override;

 private:
  std::int32_t score = 0;
  std::int32_t bestScore = 0;
  tween::TweenHandle scoreCount;
  tween::TweenHandle bestCount;
};
