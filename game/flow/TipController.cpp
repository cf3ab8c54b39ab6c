#include "game/flow/TipController.h"

#include <string>

#include "game/board/Data.h"
#include "game/flow/FlowSeams.h"
#include "game/storage/PlayerPrefs.h"
#include "platform/tween/Tween.h"

namespace {

constexpr int kTipPopup = 11;
constexpr float kPulseScale = 1.1f;
constexpr float kPulseSeconds = 0.2f;
constexpr float kCanvasUnitsPerWorldUnit = 100;  // sprites are authored at 100 px a unit

// The variants that have a tip, and where each remembers that it was shown.
struct VariantTip {
  int variant;
  bool* shown;
  const std::string& key;
  bool pausesCountdown;
};

const VariantTip* TipOf(int variant) {
  static const VariantTip tips[] = {
      {9, &Data::isTipTime, Data::KEY_TIP_TIME, true},
      {11, &Data::isTipBoomb, Data::KEY_TIP_BOOMB, false},
  };
  for (const VariantTip& tip : tips)
    if (tip.variant == variant) return &tip;
  return nullptr;
}

void ShowSprite(engine::Image* image, const engine::Sprite* sprite) {
  if (image == nullptr || sprite == nullptr) return;
  image->sprite = sprite;
  if (auto* rect = image->rectTransform()) rect->sizeDelta = sprite->size * kCanvasUnitsPerWorldUnit;
}

}  // namespace

void TipController::Awake() {
  if (instance != nullptr && instance != this) {
    engine::GameObject::Destroy(gameObject());
    return;
  }
  instance = this;
  FlowSeams::Current().tipController.SetActive.Fill([this](bool isActive) { SetActive(isActive); }, this);
}

void TipController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void TipController::Start() {
  if (instance != this) return;
  if (Data::idTypeGame == 9) {
    ShowSprite(icon, timeIcon);
    ShowSprite(txt, timeTxt);
  } else if (Data::idTypeGame == 11) {
    ShowSprite(icon, bombIcon);
    ShowSprite(txt, bombTxt);
  }
}

void TipController::SetActive(bool isActive) {
  if (frame == nullptr) return;
  tween::Kill(frame);
  frame->transform()->set_localScale({1, 1, 1});
  auto pulse = tween::DOScale(frame->transform(), kPulseScale, kPulseSeconds).SetLoops(2, tween::LoopType::Yoyo);
  const VariantTip* tip = TipOf(Data::idTypeGame);
  if (isActive) {
    if (blackImage != nullptr) blackImage->set_enabled(true);
    frame->SetActive(true);
    Data::idPopup = kTipPopup;
    if (tip != nullptr) {
      *tip->shown = true;
      Utilities::PlayerPrefs::SetBool(tip->key, true);
    }
    Utilities::PlayerPrefs::Flush();
  } else {
    engine::Ref<TipController> self(this);
    pulse.OnComplete([self] {
      if (!self) return;
      if (self->blackImage != nullptr) self->blackImage->set_enabled(false);
      self->frame->SetActive(false);
      Data::idPopup = 0;
    });
  }
  if (tip != nullptr && tip->pausesCountdown) FlowSeams::Current().timeCount.PauseTime(isActive);
}
