/*
 * Hands nonzero delays to the tween library, checking the owner itself only for zero.
 */
#include "game/board/Delay.h"

#include "platform/tween/Tween.h"

void RunAfter(float seconds, std::function<void()> action, engine::Ref<engine::Object> owner) {
  if (seconds == 0) {
    if (owner) action();
    return;
  }
  tween::DelayedCall(seconds, std::move(action), owner);
}
