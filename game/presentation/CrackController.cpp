/*
 * Lays a crack overlay over a cell and starts its looping animation. The first overlay to awake
 * fills the shared slot, which finds the controller on whichever object it is given.
 */
#include "game/presentation/CrackController.h"

#include "game/board/BoardSeams.h"
#include "game/board/Data.h"

void CrackController::Awake() {
  if (!mTransform) mTransform = transform();
  // Every overlay answers through the same operation, so the slot needs no owner.
  auto& slot = BoardSeams::Current().crackController.SetTranform;
  if (!slot.IsFilled())
    slot.Fill([](engine::GameObject* crack, float scale, engine::Vector3 position, int idSprite) {
      if (auto* controller = crack ? crack->GetComponent<CrackController>() : nullptr)
        controller->SetTranform(scale, position, idSprite);
    });
}

void CrackController::SetTranform(float scale, engine::Vector3 position, int idSprite) {
  const float size = scale * Data::scaleBlockTypeGame;
  mTransform->set_localScale({size, size, size});
  mTransform->set_position(position - engine::Vector3{0, 0, 0.2f});
  // Ids 0 to 5 pick a look, so 2 plays "pink"; another id leaves the animation as it was, though
  // the overlay has already been moved and scaled.
  if (mSkeletonGraphic && idSprite >= 0 && idSprite < static_cast<int>(mStatus.size()))
    mSkeletonGraphic->SetAnimation(mStatus[static_cast<size_t>(idSprite)], true);
}
