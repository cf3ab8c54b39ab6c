#pragma once
// A finger that follows the tutorial hand: it presses the step's piece in the middle tray slot,
// moves to where the hand's fingertip rests on its target and lets go there.

#include "game/flow/Block.h"
#include "game/flow/Manager.h"
#include "platform/backend/headless/HeadlessApp.h"

// The hand's fingertip, where a finger following it would be.
inline engine::Vector3 HandFingertip(const Manager& manager) {
  for (engine::Transform* child : manager.guid_hand->children())
    if (child->gameObject()->name() == "Fingertip") return child->position();
  return manager.guid_hand->position();
}

// Call once the hand rests on its target. False when there is no piece to press.
inline bool DragAlongHand(headless::HeadlessApp& app) {
  Manager* manager = Manager::instance;
  if (manager == nullptr) return false;
  Block* piece = nullptr;
  for (Block* block : manager->blocks)
    if (block->idPosInBot == 1) piece = block;
  if (piece == nullptr) return false;
  const engine::Vector3 target = HandFingertip(*manager);
  const engine::Vector3 press = piece->transform()->position();
  auto touch = [&app](engine::Vector3 at, engine::TouchPhase phase) {
    app.SetTouchAtWorld(at, phase);
    app.Step();
  };
  touch(press, engine::TouchPhase::Began);
  for (int frame = 0; frame < 8; ++frame) touch(press, engine::TouchPhase::Stationary);
  constexpr int kMoves = 10;
  for (int k = 1; k <= kMoves; ++k) touch(press + (target - press) * (static_cast<float>(k) / kMoves), engine::TouchPhase::Moved);
  touch(target, engine::TouchPhase::Ended);
  return true;
}
