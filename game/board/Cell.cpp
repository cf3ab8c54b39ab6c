/*
 * Changes the state and the look of one board square. SetActive and set_Status alter the status,
 * while the clear preview swaps only the face and shakes the token, so ResetSprite can rebuild the
 * face from status and IdSprite. Delayed looks go through RunAfter with the cell as owner.
 */
#include "game/board/Cell.h"

#include <cstdlib>
#include <string>

#include "game/board/BoardSeams.h"
#include "game/board/Data.h"
#include "game/board/Delay.h"
#include "game/board/VariantRules.h"
#include "game/presentation/MyResources.h"
#include "game/presentation/PoolCrack.h"
#include "game/presentation/Pools.h"
#include "game/presentation/PoolsBlockEnd.h"
#include "platform/engine/Random.h"
#include "platform/tween/Tween.h"

namespace {

const engine::Sprite* JewelSprite(int idSprite) {
  return MyResources::instance ? MyResources::instance->JewelSprite(idSprite) : nullptr;
}

const engine::Sprite* NetSprite() { return MyResources::instance ? MyResources::instance->spriteNet : nullptr; }

// Starts or stops the shake of the token lying on (i, j), by the cell's status.
void ShakeToken(int status, int i, int j, bool isShake) {
  BoardSeams& seams = BoardSeams::Current();
  switch (status) {
    case 3: seams.poolsBomb.Effect(i, j, isShake); break;
    case 4: seams.poolsRocket.Effect(i, j, isShake); break;
    case 5: seams.poolAddTime.Effect(i, j, isShake); break;
    default: break;
  }
}

}  // namespace

void Cell::set_Status(std::int32_t value) {
  status = value;
  if (!gameObject()->activeSelf()) status = 0;
}

void Cell::SetActive(bool isActive, int idSprite, int newStatus) {
  // Overwritten even when the cell is emptied, so a caller that still needs the old colour must
  // read it first.
  IdSprite = idSprite;
  // The new status picks the branch, not isActive: SetActive(true, 3, 0) still gives an empty grid
  // square.
  if (newStatus != 0) {
    sprFront->sprite = JewelSprite(idSprite);
    status = newStatus;
    gameObject()->SetActive(isActive);
    isAbilityFull = true;
  } else {
    // Reset and Clear leave the face transparent; white makes the grid sprite visible again.
    sprFront->color = engine::Color::white();
    sprFront->sprite = NetSprite();
    status = 0;
    isAbilityFull = isActive;
  }
}

void Cell::Reset() {
  sprFront->color = engine::Color::clear();
  // Recomputed from status, which drops a mark left by a preview.
  isAbilityFull = status != 0;
}

void Cell::Clear() { sprFront->color = engine::Color::clear(); }

void Cell::ChangeColor(engine::Color color) { sprFront->color = color; }

void Cell::Effect(engine::Color color, int index) {
  engine::SpriteRenderer* face = sprFront;
  // On a board of 8 the wave indices run from 0 to 14, so the first cell starts after 0.5 s and
  // the last after 1.2 s.
  RunAfter(
      0.5f + 0.05f * static_cast<float>(index), [face, color] { tween::DOColor(face, color, 0.1f); }, this);
}

void Cell::EatEffect(int idSprite, int delta, int /*i*/, int /*j*/, bool /*isReset*/) {
  // The sign of delta only tells the side, so cells 3 and -3 steps away both burst after 0.3 s.
  RunAfter(
      0.1f * static_cast<float>(std::abs(delta)),
      [this, idSprite] {
        // Tested when the delay ends, not when it starts, because the pool may be gone by then.
        if (Pools::instance == nullptr) return;
        engine::GameObject* burst = Pools::instance->GetObjectForType(std::to_string(idSprite));
        if (burst == nullptr) return;
        const engine::Vector3 at = transform()->position();
        burst->transform()->set_position({at.x, at.y, -4.0f});
        Pools::instance->PoolObject(burst, 1.5f);
      },
      this);
}

// Leaves status and IdSprite alone, which is what lets ResetSprite undo the preview.
void Cell::ChangeSprite(int idSprite, int i, int j) {
  sprFront->sprite = NetSprite();
  if (PoolCrack::instance != nullptr) {
    if (engine::GameObject* crack = PoolCrack::instance->GetObjectForType(false, true))
      BoardSeams::Current().crackController.SetTranform(crack, 1.0f, transform()->position(), idSprite);
  }
  ShakeToken(status, i, j, true);
}

void Cell::ResetSprite(int i, int j) {
  if (status != 0) {
    sprFront->sprite = JewelSprite(IdSprite);
    if (PoolCrack::instance != nullptr) PoolCrack::instance->PoolObject(false);
  } else {
    sprFront->sprite = NetSprite();
  }
  // Also reached for cells that were never previewed; a bomb that is not shaking ignores the call.
  ShakeToken(status, i, j, false);
}

// Unlike Clear without arguments, this fades slowly and adds a block. The status stays as it was.
void Cell::Clear(float delta) {
  if (PoolsBlockEnd::instance != nullptr) {
    if (engine::GameObject* block = PoolsBlockEnd::instance->GetObjectForType()) {
      BoardSeams& seams = BoardSeams::Current();
      seams.blockEndGame.SetTranform(block, transform());
      if (MyResources::instance != nullptr) {
        const VariantRules& rules = VariantRules::Current();
        // A variant with neither rule keeps the sprite the block came with.
        if (rules.hasBombs) seams.blockEndGame.SetSprite(block, MyResources::instance->spriteCellBomb);
        if (rules.isTimed) seams.blockEndGame.SetSprite(block, MyResources::instance->spriteCellTime);
      }
    }
  }
  // Drawn anew for each cell, so neighbours that start together vanish at different times.
  const float fadeSeconds = engine::Random::Range(1.0f, 6.0f);
  engine::SpriteRenderer* face = sprFront;
  RunAfter(delta, [face, fadeSeconds] { tween::DOFade(face, 0.0f, fadeSeconds); }, this);
}

void Cell::SetSpriteMask(bool isActive, float time) {
  engine::SpriteMask* mask = spriteMask;
  RunAfter(time, [mask, isActive] { mask->set_enabled(isActive); }, this);
}
