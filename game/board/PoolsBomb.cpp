/*
 * Makes, finds and removes bombs through the token_list helpers, all working on listBomb. A
 * delayed return comes back to PoolObject with time 0, so both routes share one removal, sound and
 * Destroy.
 */
#include "game/board/PoolsBomb.h"

#include "game/board/BoardSeams.h"
#include "game/board/TokenList.h"
#include "platform/engine/SingleInstance.h"
#include "platform/tween/Tween.h"

void PoolsBomb::Awake() {
  if (!engine::ClaimInstance(instance, this)) return;
  listBomb.clear();
}

void PoolsBomb::OnDestroy() { engine::ReleaseInstance(instance, this); }

Bomb* PoolsBomb::GetObjectForType() { return token_list::Make(objectPrefab, transform(), listBomb); }

void PoolsBomb::PoolObject(Bomb* obj, float time) {
  if (obj == nullptr) return;
  if (time != 0) {
    // The bomb can be destroyed during the wait, for instance by PoolObject() clearing the list;
    // the Ref is then empty and the call does nothing.
    engine::Ref<Bomb> bomb(obj);
    tween::DelayedCall(
        time,
        [this, bomb] {
          if (bomb) PoolObject(bomb.get(), 0);
        },
        engine::Ref<engine::Object>(bomb));
    return;
  }
  // A bomb already taken back (by an explosion or the end of the game) is not removed twice.
  if (!token_list::Remove(listBomb, obj)) return;
  BoardSeams::Current().soundManager.PlaySound("boomEat", 1.0f);
  engine::GameObject::Destroy(obj->gameObject());
}

void PoolsBomb::PoolObject() { token_list::DestroyAll(listBomb); }

void PoolsBomb::Effect(int i, int j, bool isShake) { token_list::Effect(listBomb, i, j, isShake); }

// A flagged bomb stays listed until it is taken back, but Cells::CheckExplose skips it, so it
// neither counts down nor goes off meanwhile.
void PoolsBomb::EatAt(int i, int j) {
  for (Bomb* bomb : token_list::At(listBomb, i, j)) bomb->IsEat = true;
}

void PoolsBomb::PoolObjectAt(int i, int j, float time) {
  for (Bomb* bomb : token_list::At(listBomb, i, j)) PoolObject(bomb, time);
}

int PoolsBomb::CountAt(int i, int j) const {
  const std::vector<Bomb*> found = token_list::At(listBomb, i, j);
  // Zero means no bomb here.
  return found.empty() ? 0 : found.back()->Count;
}
