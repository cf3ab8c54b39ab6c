/*
 * Opens and closes the new-best panel as a chain of tweens. SetActive shows the frame and grows
 * the widgets; once the score text is at full size it gets its number, and then the share button
 * grows. CloseButton pulses the frame and, when that ends, scales the widgets back to 0, so that
 * the next opening grows them from nothing again.
 */
#include "game/presentation/HighScore.h"

#include <string>

#include "game/board/Data.h"
#include "game/flow/FlowSeams.h"
#include "game/presentation/PanelMotion.h"
#include "game/services/ServiceSeams.h"
#include "platform/engine/SingleInstance.h"
#include "platform/tween/Tween.h"

namespace {

constexpr int GAME_OVER_PANEL = 2;
constexpr int NEW_BEST_PANEL = 10;

void SetScale(engine::GameObject* object, float scale) {
  if (object != nullptr) object->transform()->set_localScale({scale, scale, scale});
}

}  // namespace

void HighScore::Awake() {
  if (!engine::ClaimInstance(instance, this)) return;
  FlowSeams::Current().highScore.SetActive.Fill([this](bool isActive, int best) { SetActive(isActive, best); }, this);
}

void HighScore::OnDestroy() { engine::ReleaseInstance(instance, this); }

void HighScore::SetBestShown(int value) {
  bestScore = value;
  if (txtScore != nullptr) txtScore->text = std::to_string(value);
}

void HighScore::SetActive(bool isActive, int best) {
  if (frame == nullptr) return;
  if (!isActive) {
    CloseButton();
    return;
  }
  frame->SetActive(true);
  if (blackImage != nullptr) blackImage->set_enabled(true);
  if (mSkeletonGraphic != nullptr) mSkeletonGraphic->SetAnimation(CELEBRATION, false);
  for (engine::GameObject* widget : {buttonClose, txt})
    if (widget != nullptr) tween::DOScale(widget->transform(), 1.0f, GROW_SECONDS);
  Data::idPopup = NEW_BEST_PANEL;
  // The share button is revealed from the score text's tween, so without that text it does not
  // grow either.
  if (txtScore == nullptr) return;
  // The panel may be destroyed while the tween runs, hence the check of self before a member is
  // used.
  engine::Ref<HighScore> self(this);
  tween::DOScale(txtScore->transform(), 1.0f, GROW_SECONDS).OnComplete([self, best] {
    if (!self) return;
    self->SetBestShown(best);
    if (self->buttonShare != nullptr) tween::DOScale(self->buttonShare->transform(), 1.0f, SHARE_GROW_SECONDS);
  });
}

void HighScore::CloseButton() {
  if (frame == nullptr) return;
  engine::Ref<HighScore> self(this);
  PulsePanel(frame, [self] {
    if (!self) return;
    for (engine::GameObject* widget : {self->buttonShare, self->buttonClose, self->txt}) SetScale(widget, 0);
    if (self->txtScore != nullptr) SetScale(self->txtScore->gameObject(), 0);
    self->SetBestShown(0);
    if (self->blackImage != nullptr) self->blackImage->set_enabled(false);
    self->frame->SetActive(false);
    // The game-over panel lies beneath this one, so its number becomes current again rather than
    // 0.
    Data::idPopup = GAME_OVER_PANEL;
  });
}

void HighScore::ShareButton() { ServiceSeams::Current().share.ShareClick(true); }
