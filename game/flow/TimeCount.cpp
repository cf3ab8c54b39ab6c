/*
 * Keeps the remaining seconds in countTimeLeft and lowers them from one repeating engine timer.
 * SetActive starts or stops that timer, PauseTime cancels or restarts it without touching the
 * seconds, and AddTime raises the seconds without touching the timer. Both StepTime and AddTime
 * redraw through ShowTime, and running out hands over to Manager after a short delay.
 */
#include "game/flow/TimeCount.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "game/board/Cells.h"
#include "game/board/Data.h"
#include "game/flow/Manager.h"
#include "game/presentation/SoundManager.h"
#include "platform/engine/SingleInstance.h"
#include "platform/tween/Tween.h"

namespace {

constexpr const char* kTick = "StepTime";
constexpr float kFirstTickSeconds = 2;
constexpr float kTickSeconds = 1;
constexpr float kTimeUpToGameOverSeconds = 1;
constexpr float kTickVolume = 0.3f;
constexpr float kWarningAt = 10;
constexpr int kTicksBetweenWarnings = 4;
constexpr engine::Vector3 kPopUpStart{1.35f, 0.05f, -0.2f};
constexpr float kPopUpTopY = 0.52f;
constexpr float kPopUpSeconds = 0.5f;

}  // namespace

void TimeCount::Awake() { engine::ClaimInstance(instance, this); }

void TimeCount::OnDestroy() { engine::ReleaseInstance(instance, this); }

// Adds decimals until the text reads back as the same float: 120 stops at "120", while 57.25 fails
// as "57" and with one decimal, then stops at "57.25". The limit of nine also ends the loop for a
// NaN, which equals nothing.
std::string TimeCount::SecondsText(float seconds) {
  char text[64];
  for (int decimals = 0; decimals <= 9; ++decimals) {
    std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(seconds));
    if (std::strtof(text, nullptr) == seconds) break;
  }
  return text;
}

void TimeCount::SetActive(bool isActive, float seconds) {
  if (frame != nullptr) frame->SetActive(isActive);
  CancelInvoke(kTick);
  isRunning_ = isActive;
  // Stopping shows the seconds passed in but leaves countTimeLeft as it was.
  if (!isActive) {
    if (txtTime != nullptr) txtTime->text = SecondsText(seconds);
    return;
  }
  // A stored value from outside the game's own range would never run out or would show
  // nonsense; it is read as a full or an empty countdown instead.
  countTimeLeft = std::isnan(seconds) ? maxTime : std::clamp(seconds, 0.0f, maxTime);
  StartTicks();
  ShowTime();
}

void TimeCount::PauseTime(bool isPause) {
  // Cancelled on a resume too, so two resumes in a row still leave one timer; each restarts the 2
  // s wait.
  CancelInvoke(kTick);
  if (!isPause && isRunning_) StartTicks();
}

void TimeCount::StartTicks() { InvokeRepeating(kTick, [this] { StepTime(); }, kFirstTickSeconds, kTickSeconds); }

void TimeCount::ShowTime() {
  if (txtTime != nullptr) txtTime->text = SecondsText(countTimeLeft);
  if (sprRender == nullptr) return;
  // With 60 of 120 seconds left the bar is 1.26 wide and centred at x = 0.63, which keeps its left
  // end at 0.
  const float width = countTimeLeft / maxTime * BAR_WIDTH;
  sprRender->size = {width, BAR_HEIGHT};
  engine::Transform* bar = sprRender->transform();
  const engine::Vector3 at = bar->localPosition();
  bar->set_localPosition({width / 2, at.y, at.z});
}

void TimeCount::StepTime() {
  // Tested before the subtraction, so the tick that reaches 0 still shows it and the game ends one
  // tick later.
  if (countTimeLeft <= 0) {
    CancelInvoke(kTick);
    isRunning_ = false;
    Data::isPauseGame = true;
    if (Manager::instance != nullptr) {
      Manager::instance->SetTxtEnd(true, false);
      Manager* manager = Manager::instance;
      tween::DelayedCall(kTimeUpToGameOverSeconds, [manager] { manager->GameOverFunction(); }, manager);
    }
    return;
  }
  countTimeLeft -= 1;
  ShowTime();
  const float t = countTimeLeft;
  if (t > kWarningAt) {
    SoundManager::PlaySound("ReliveCountdown", kTickVolume);
  } else if (t == kWarningAt) {
    SoundManager::PlaySound("Countdown", kTickVolume);
    countPlaySound = 0;
  } else if (++countPlaySound >= kTicksBetweenWarnings) {
    SoundManager::PlaySound("Countdown", kTickVolume);
    countPlaySound = 0;
  }
  if (Cells::instance != nullptr) Cells::instance->CheckAddTime();
}

void TimeCount::AddTime(int seconds) {
  // Runs when the pop-up lands, half a second after the call, so the game may have ended
  // meanwhile. With 115 seconds left, a bonus of 10 stops at 120.
  auto add = [this, seconds] {
    if (Data::isGameOver) return;
    countTimeLeft = std::min(countTimeLeft + static_cast<float>(seconds), maxTime);
    ShowTime();
  };
  engine::GameObject* popUp =
      frame != nullptr ? engine::GameObject::Instantiate(addTime, frame->transform()) : nullptr;
  if (popUp == nullptr) {
    add();
    return;
  }
  popUp->transform()->set_localPosition(kPopUpStart);
  popUp->SetActive(true);
  if (auto* label = popUp->GetComponentInChildren<engine::TextMesh>()) {
    char text[16];
    std::snprintf(text, sizeof text, "+%d", seconds);
    label->text = text;
  }
  engine::Ref<engine::GameObject> shown(popUp);
  tween::DOLocalMoveY(popUp->transform(), kPopUpTopY, kPopUpSeconds)
      .SetEase(tween::Ease::OutBounce)
      .OnComplete([add, shown] {
        add();
        if (shown) engine::GameObject::Destroy(shown.get());
      })
      .SetLink(this);
}
