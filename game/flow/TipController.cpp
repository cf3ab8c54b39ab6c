/*
 * Shows the rule tip of the timed or bomb variant and remembers that it was seen. CurrentTip picks
 * the flag and storage key that IsDue reads and SetActive writes, while Start picks the matching
 * pictures. Opening and closing both go through SetActive, which also holds the countdown while
 * the tip is open.
 */
#include "game/flow/TipController.h"

#include <string>

#include "game/board/Data.h"
#include "game/board/VariantRules.h"
#include "game/flow/FlowSeams.h"
#include "game/storage/PlayerPrefs.h"
#include "platform/engine/SingleInstance.h"
#include "platform/tween/Tween.h"

namespace {

constexpr int kTipPopup = 11;
constexpr float kPulseScale = 1.1f;
constexpr float kPulseSeconds = 0.2f;

// Where a variant's tip remembers that it was shown.
struct VariantTip {
  // Points at the flag in Data itself, so setting it through the tip makes IsDue return false from
  // then on.
  bool* shown;
  const std::string& key;
};

// The tip of the variant being played: the countdown's or the bombs'; none for the classic boards.
const VariantTip* CurrentTip() {
  static const VariantTip timeTip{&Data::isTipTime, Data::KEY_TIP_TIME};
  static const VariantTip bombTip{&Data::isTipBoomb, Data::KEY_TIP_BOOMB};
  const VariantRules& rules = VariantRules::Current();
  if (!rules.hasTip) return nullptr;
  return rules.isTimed ? &timeTip : &bombTip;
}

void ShowSprite(engine::Image* image, const engine::Sprite* sprite) {
  if (image == nullptr || sprite == nullptr) return;
  image->sprite = sprite;
  image->SetNativeSize();
}

}  // namespace

bool TipController::IsDue() {
  const VariantTip* tip = CurrentTip();
  return tip != nullptr && !*tip->shown;
}

void TipController::Awake() {
  // Only the copy that wins the claim fills the seam, so callers reach a single panel.
  if (!engine::ClaimInstance(instance, this)) return;
  FlowSeams::Current().tipController.SetActive.Fill([this](bool isActive) { SetActive(isActive); }, this);
}

void TipController::OnDestroy() { engine::ReleaseInstance(instance, this); }

void TipController::Start() {
  if (instance != this) return;
  const VariantRules& rules = VariantRules::Current();
  if (!rules.hasTip) return;
  ShowSprite(icon, rules.isTimed ? timeIcon : bombIcon);
  ShowSprite(txt, rules.isTimed ? timeTxt : bombTxt);
}

void TipController::SetActive(bool isActive) {
  if (frame == nullptr) return;
  tween::Kill(frame);
  // A pulse stopped halfway would leave the frame enlarged, and the new yoyo returns to the scale
  // it starts from, so it must start at 1.
  frame->transform()->set_localScale({1, 1, 1});
  auto pulse = tween::DOScale(frame->transform(), kPulseScale, kPulseSeconds).SetLoops(2, tween::LoopType::Yoyo);
  const VariantTip* tip = CurrentTip();
  if (isActive) {
    if (blackImage != nullptr) blackImage->set_enabled(true);
    frame->SetActive(true);
    Data::idPopup = kTipPopup;
    if (tip != nullptr) {
      *tip->shown = true;
      // The flag above covers the running session; the stored value is what a later one can read.
      Utilities::PlayerPrefs::SetBool(tip->key, true);
    }
    Utilities::PlayerPrefs::Flush();
  } else {
    engine::Ref<TipController> self(this);
    // The frame, the backdrop and idPopup last until the pulse ends 0.4 s later, so the tip still
    // counts as the open popup while it closes.
    pulse.OnComplete([self] {
      if (!self) return;
      if (self->blackImage != nullptr) self->blackImage->set_enabled(false);
      self->frame->SetActive(false);
      Data::idPopup = 0;
    });
  }
  // On closing, the countdown resumes at once rather than after the pulse, though its first tick
  // still waits 2 s.
  if (VariantRules::Current().isTimed) FlowSeams::Current().timeCount.PauseTime(isActive);
}
