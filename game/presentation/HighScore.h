#pragma once
// The new-best panel, opened over the game-over panel: a dark backdrop, the celebration
// animation, the caption, the close button and the number growing into view over two seconds,
// the new best shown at once when they have grown, then the share button. Closing pulses the
// frame, shrinks everything back for the next time and hands the back key to the game-over
// panel again. One per play scene, in instance; a second copy destroys itself.

#include <cstdint>

#include "game/presentation/KeyframeAnimation.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/UI.h"

class HighScore : public engine::Component {
 public:
  static inline HighScore* instance = nullptr;
  static constexpr const char* CELEBRATION = "animation";
  static constexpr float GROW_SECONDS = 2.0f;
  static constexpr float SHARE_GROW_SECONDS = 1.0f;

  KeyframeAnimation* mSkeletonGraphic = nullptr;
  engine::GameObject* frame = nullptr;
  engine::GameObject* buttonShare = nullptr;
  engine::GameObject* buttonClose = nullptr;
  engine::GameObject* txt = nullptr;
  engine::Image* blackImage = nullptr;
  engine::Text* txtScore = nullptr;

  int Best() const { return bestScore; }
  void SetBestShown(int value);

  void SetActive(bool isActive, int bestScore);
  void ShareButton();
  void CloseButton();

  void Awake() override;
  void OnDestroy() override;

 private:
  std::int32_t bestScore = 0;
};
