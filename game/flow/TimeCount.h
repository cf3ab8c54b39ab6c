#pragma once
// The countdown of the timed variant. A game starts with 120 seconds; every tick takes one
// away, redraws the number and the shrinking bar, plays its tick sound and lets the board's
// time tokens count down with it. Cleared time tokens hand their seconds over through AddTime.
// When a tick finds no time left the game ends. Panels pause and resume it. The ticks run on
// the engine's timer, so they follow the time scale; the first comes 2 s after a start or a
// resume. One countdown per scene, in instance.

#include <cstdint>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Rendering.h"

class TimeCount : public engine::Component {
 public:
  static inline TimeCount* instance = nullptr;
  static constexpr float BAR_WIDTH = 2.52f;
  static constexpr float BAR_HEIGHT = 0.32f;

  engine::GameObject* frame = nullptr;       // shown while the countdown is active
  engine::TextMesh* txtTime = nullptr;       // the seconds left
  std::string addTime;                       // template of the "+n" pop-up: a TextMesh
  // The bar. It grows to the right from its parent's origin, so its left end stays put.
  engine::SpriteRenderer* sprRender = nullptr;
  float countTimeLeft = 0;
  float maxTime = 120;
  std::int32_t countPlaySound = 0;           // silent ticks since the last warning sound

  void Awake() override;
  void OnDestroy() override;

  void SetActive(bool isActive, float countTimeLeft);
  void PauseTime(bool isPause);
  // Bonus seconds: a "+n" pop-up rises from the bar, then the seconds are added, up to maxTime.
  void AddTime(int addTime);
  void StepTime();

  // The seconds as text: whole numbers without a fraction ("120"), others as short as they
  // read back exactly ("57.25").
  static std::string SecondsText(float seconds);

 private:
  void StartTicks();
  void ShowTime();

  // Between a start and the time running out; a resume outside it must not bring ticks back.
  bool isRunning_ = false;
};
