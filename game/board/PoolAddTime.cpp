/*
 * Makes, finds and removes time tokens through the token_list helpers, all working on listAddTime.
 * A delayed return only launches the token's flight, so the token stays listed while it waits.
 */
#include "game/board/PoolAddTime.h"

#include "game/board/BoardSeams.h"
#include "game/board/TokenList.h"
#include "platform/engine/SingleInstance.h"
#include "platform/tween/Tween.h"

void PoolAddTime::Awake() {
  if (!engine::ClaimInstance(instance, this)) return;
  listAddTime.clear();
}

void PoolAddTime::OnDestroy() { engine::ReleaseInstance(instance, this); }

TimeAdd* PoolAddTime::GetObjectForType() { return token_list::Make(objectPrefab, transform(), listAddTime); }

void PoolAddTime::PoolObject(TimeAdd* obj, float time) {
  if (obj == nullptr) return;
  if (time != 0) {
    engine::Ref<TimeAdd> token(obj);
    tween::DelayedCall(
        time,
        [token] {
          if (token) token->Fly();
        },
        engine::Ref<engine::Object>(token));
    return;
  }
  // Leaving the list is the gate for the rest: a token no longer listed gets neither a second
  // sound nor a second Destroy.
  if (!token_list::Remove(listAddTime, obj)) return;
  BoardSeams::Current().soundManager.PlaySound("appear", 1.0f);
  engine::GameObject::Destroy(obj->gameObject());
}

void PoolAddTime::PoolObject() { token_list::DestroyAll(listAddTime); }

void PoolAddTime::Effect(int i, int j, bool isShake) { token_list::Effect(listAddTime, i, j, isShake); }

// The flag leaves the token listed, but Cells::CheckAddTime skips it, so its count stops falling.
void PoolAddTime::EatAt(int i, int j) {
  for (TimeAdd* token : token_list::At(listAddTime, i, j)) token->IsEat = true;
}

// Tokens already flying are passed over, so a repeated call cannot launch them again or, with time
// 0, destroy them in mid-flight.
void PoolAddTime::PoolObjectAt(int i, int j, float time) {
  for (TimeAdd* token : token_list::At(listAddTime, i, j))
    if (!token->IsFlying()) PoolObject(token, time);
}

int PoolAddTime::CountAt(int i, int j) const {
  const std::vector<TimeAdd*> found = token_list::At(listAddTime, i, j);
  return found.empty() ? 0 : found.back()->Count;
}
