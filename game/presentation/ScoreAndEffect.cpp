/*
 * Shows the score pop-up after a move and, for two or more rows, a praise sprite above it. Awake
 * fills the board's slot with SetActive, which places the shared objects, bounces them in and
 * schedules their hiding. Hiding resets the scale to zero, which is where the next bounce starts.
 */
#include "game/presentation/ScoreAndEffect.h"

#include <algorithm>

#include "game/board/BoardSeams.h"
#include "platform/engine/SingleInstance.h"
#include "platform/tween/Tween.h"

namespace {

void Show(engine::Transform* object, bool shown) {
  if (!shown) {
    // A bounce a later pop-up started on the shared object must not grow it again.
    tween::Kill(object->gameObject());
    object->set_localScale({0, 0, 0});
  }
  object->gameObject()->SetActive(shown);
}

void HideAfter(engine::Transform* object, float seconds, engine::Object* owner) {
  tween::DelayedCall(seconds, [object] { Show(object, false); }, owner);
}

tween::TweenHandle BounceIn(engine::Transform* object) {
  return tween::DOScale(object, 1.0f, ScoreAndEffect::GROW_SECONDS).SetEase(tween::Ease::OutBounce);
}

}  // namespace

void ScoreAndEffect::Awake() {
  if (!engine::ClaimInstance(instance, this)) return;
  BoardSeams::Current().scoreAndEffect.SetActive.Fill(
      [this](int row, int typeBlockID, engine::Vector3 po, int score) { SetActive(row, typeBlockID, po, score); },
      this);
}

void ScoreAndEffect::OnDestroy() { engine::ReleaseInstance(instance, this); }

float ScoreAndEffect::PosXLimit(int id, float PosX) {
  // Bounds shrink as the id rises: an x of 3 becomes 2.52 for id 0, 2.4 for id 1 and 1.9 from id 2
  // on.
  const float limit = id == 0 ? 2.52f : id == 1 ? 2.4f : 1.9f;
  return std::clamp(PosX, -limit, limit);
}

void ScoreAndEffect::SetActive(int row, int typeBlockID, engine::Vector3 po, int score) {
  // The id indexes both txtScores and scores unchecked, so it must be valid for each.
  const auto colour = static_cast<size_t>(typeBlockID);
  txtScores[colour]->text = std::to_string(score);
  engine::Transform* label = scores[colour];
  if (row < 2) {
    label->set_position(po + engine::Vector3{0, 0.1f, 0});
    Show(label, true);
    BounceIn(label);
    HideAfter(label, HIDE_SECONDS, this);
    return;
  }
  // Praise starts at two rows, so row - 2 picks both the limit and the sprite: three rows use
  // limit 2.4 and effects[1]. The caller must keep row within the effects list.
  const float x = PosXLimit(row - 2, po.x);
  effect->set_position(engine::Vector3{x, po.y, po.z} + engine::Vector3{0, 0.6f, 0});
  sprEffect->sprite = effects[static_cast<size_t>(row - 2)];
  Show(effect, true);
  BounceIn(effect);
  HideAfter(effect, HIDE_SECONDS, this);
  label->set_position({x, po.y, po.z});
  Show(label, true);
  // The label bounces after a delay so that the praise appears first, and it has its own hide time
  // for that reason.
  BounceIn(label).SetDelay(LABEL_DELAY_SECONDS);
  HideAfter(label, LABEL_HIDE_WITH_PRAISE_SECONDS, this);
}
