#pragma once
// Runs an action after a delay on real time, tied to an owner: if the owner is gone when the
// delay ends, nothing happens. A zero delay runs the action at once, in the caller's frame,
// which is what "at once" means everywhere on the board (the burst of the placed cell itself).

#include <functional>

#include "platform/engine/Object.h"

void RunAfter(float seconds, std::function<void()> action, engine::Ref<engine::Object> owner);
