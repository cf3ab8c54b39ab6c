/*
 * Makes the board's tokens and the countdown, and connects them to the rest of the game through
 * slots. Registration ties each template name to a function that builds one object; the keepers
 * and the countdown hold those names as plain strings, so a name changed in one place must change
 * in the other. Calls then reach the keepers, the board and the countdown through functions placed
 * in BoardSeams::Current() and FlowSeams::Current(). Each function captures a bare pointer to its
 * target, and the same pointer is passed to Fill beside it.
 */
#include "scenes/TokenTemplates.h"


#include "game/board/BoardSeams.h"
#include "game/board/Bomb.h"
#include "game/board/Cells.h"
#include "game/board/PoolAddTime.h"
#include "game/board/PoolsBomb.h"
#include "game/board/PoolsRocket.h"
#include "game/board/Rocket.h"
#include "game/board/RocketFly.h"
#include "game/board/TimeAdd.h"
#include "game/flow/FlowSeams.h"
#include "game/flow/TimeCount.h"
#include "game/presentation/EffectPop.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/World.h"
#include "scenes/SceneObjects.h"

namespace {

using scene::SpriteObject;

constexpr engine::Color32 kNavy{0x0b, 0x2a, 0x5a, 255};
constexpr float kTokenDigitsSize = 0.32f;
constexpr float kRocketStartScale = 0.2f;  // it pops in to the board's scale
// Sprite-space anchors of the token counts, from the middle of the 84 px art, y up.
constexpr engine::Vector3 kBombDigits{-0.02f, -0.06f, -0.01f};
// The z of -0.01 keeps the digits off the plane of the token's own art.
constexpr engine::Vector3 kTimeDigits{0.0f, -0.05f, -0.01f};

// The countdown frame's art: the stopwatch badge 1.42 left of the middle, the trough for the
// bar from 1.28 left of it, the digits in the middle of the trough.
constexpr engine::Vector3 kBadgeFromMiddle{-1.42f, 0, 0};
constexpr engine::Vector3 kBarLeftEnd{-1.28f, 0, -0.01f};
// Inside the frame the bar lies at z -0.01 and the digits at -0.02, so art, bar and digits each
// have their own depth.
constexpr engine::Vector3 kTimeDigitsAt{0.16f, -0.01f, -0.02f};
constexpr float kTimeDigitsSize = 0.3f;
constexpr float kPopUpDigitsSize = 0.3f;

// The number a token or a counter shows.
engine::TextMesh* Digits(engine::Transform* parent, engine::Vector3 at, float size, engine::Color color) {
  return scene::WorldText("Count", parent, at, size, color);
}

engine::GameObject* MakeBomb() {
  engine::GameObject* object = SpriteObject("Bomb", "token_bomb");
  auto* bomb = object->AddComponent<Bomb>();
  bomb->txtCount = Digits(object->transform(), kBombDigits, kTokenDigitsSize, engine::Color::white());
  return object;
}

engine::GameObject* MakeTimeAdd() {
  engine::GameObject* object = SpriteObject("TimeAdd", "token_time");
  auto* token = object->AddComponent<TimeAdd>();
  token->txtCount = Digits(object->transform(), kTimeDigits, kTokenDigitsSize, kNavy);
  return object;
}

engine::GameObject* MakeRocket() {
  engine::GameObject* object = SpriteObject("Rocket", "token_rocket");
  object->transform()->set_localScale({kRocketStartScale, kRocketStartScale, kRocketStartScale});
  object->AddComponent<Rocket>();
  return object;
}

engine::GameObject* MakeRocketFly() {
  engine::GameObject* object = SpriteObject("RocketFly", "rocket_fly");
  object->AddComponent<RocketFly>();
  return object;
}

engine::GameObject* MakeExplosive() {
  engine::GameObject* object = SpriteObject("Explosive", "explosion");
  // The effect is handed the renderer of its own object, so each explosion works on its own
  // sprite.
  object->AddComponent<EffectPop>()->spriteRenderer = object->GetComponent<engine::SpriteRenderer>();
  return object;
}

engine::GameObject* MakeAddTimePopUp() {
  engine::GameObject* object = SpriteObject("AddTimePopUp", "time_plus");
  // No component is given these digits, unlike those of the bomb and the time token, so whoever
  // sets the number has to look the text up under the pop-up.
  Digits(object->transform(), {0, 0.02f, -0.01f}, kPopUpDigitsSize, engine::Color::white());
  return object;
}

// The `auto*` parameter makes this a template: PoolsBomb and PoolAddTime need no common base, only
// these five methods with matching arguments.
void FillCountingSlots(BoardSeams::CountingTokenSlots& slots, auto* keeper) {
  slots.EatAt.Fill([keeper](int i, int j) { keeper->EatAt(i, j); }, keeper);
  slots.PoolObjectAt.Fill([keeper](int i, int j, float time) { keeper->PoolObjectAt(i, j, time); }, keeper);
  slots.Effect.Fill([keeper](int i, int j, bool isShake) { keeper->Effect(i, j, isShake); }, keeper);
  slots.PoolObject.Fill([keeper] { keeper->PoolObject(); }, keeper);
  // The one slot here that answers: the lambda returns the keeper's count, while the four above
  // pass nothing back.
  slots.CountAt.Fill([keeper](int i, int j) { return keeper->CountAt(i, j); }, keeper);
}

}  // namespace

void RegisterTokenTemplates() {
  engine::World::RegisterTemplate("Bomb", MakeBomb);
  engine::World::RegisterTemplate("Rocket", MakeRocket);
  engine::World::RegisterTemplate("RocketFly", MakeRocketFly);
  engine::World::RegisterTemplate("TimeAdd", MakeTimeAdd);
  engine::World::RegisterTemplate("Explosive", MakeExplosive);
  engine::World::RegisterTemplate("AddTimePopUp", MakeAddTimePopUp);
}

void CreateTokenPools(engine::Transform* parent) {
  // Held by reference so that the functions land in the current seams; a copy would be filled and
  // then lost.
  BoardSeams& board = BoardSeams::Current();
  auto* bombs = engine::GameObject::Create("PoolsBomb", parent)->AddComponent<PoolsBomb>();
  bombs->objectPrefab = "Bomb";
  FillCountingSlots(board.poolsBomb, bombs);

  auto* timeTokens = engine::GameObject::Create("PoolAddTime", parent)->AddComponent<PoolAddTime>();
  timeTokens->objectPrefab = "TimeAdd";
  FillCountingSlots(board.poolAddTime, timeTokens);

  auto* rockets = engine::GameObject::Create("PoolsRocket", parent)->AddComponent<PoolsRocket>();
  rockets->objectPrefab = "Rocket";
  // This keeper works with two templates, the token on the board and the rocket in flight.
  rockets->rocketFlyPrefabs = "RocketFly";
  // Rockets show no count and have a different set of slots, so FillCountingSlots does not fit
  // them. The board gets two of them here; PoolObject goes to the flow seams.
  board.poolsRocket.Effect.Fill([rockets](int i, int j, bool isShake) { rockets->Effect(i, j, isShake); }, rockets);
  board.poolsRocket.SetInvisibleAt.Fill([rockets](int i, int j, int delta) { rockets->SetInvisibleAt(i, j, delta); },
                                        rockets);
  FlowSeams::Current().poolsRocket.PoolObject.Fill([rockets] { rockets->PoolObject(); }, rockets);
}

void WireBoardTokens(Cells* board) {
  auto& slots = FlowSeams::Current().cells;
  // This slot and CheckExplose hand the board's answer back to the caller; the other five only
  // pass orders on.
  slots.SetActiveBomb.Fill([board] { return board->SetActiveBomb(); }, board);
  slots.CheckExplose.Fill([board] { return board->CheckExplose(); }, board);
  slots.SetActiveRocket.Fill([board](int max) { board->SetActiveRocket(max); }, board);
  slots.SetActiveAddTime.Fill([board](int max) { board->SetActiveAddTime(max); }, board);
  slots.CreateBomb.Fill([board](int i, int j, int count) { board->CreateBomb(i, j, count); }, board);
  slots.CreateRocket.Fill([board](int i, int j) { board->CreateRocket(i, j); }, board);
  slots.CreateAddTime.Fill([board](int i, int j, int time) { board->CreateAddTime(i, j, time); }, board);
}

TimeCount* CreateTimeCount(engine::Transform* parent) {
  engine::GameObject* root = engine::GameObject::Create("TimeCount", parent);
  auto* countdown = root->AddComponent<TimeCount>();
  // The badge sits on the point the time tokens fly to.
  const engine::Vector3 target = TimeAdd::FLY_TARGET;
  engine::GameObject* frame = SpriteObject("Frame", "timer_frame", root->transform());
  // Taking away the badge's offset of -1.42 moves the frame's middle to the right: for a target x
  // of 1 the middle goes to 2.42, which brings the badge back to 1.
  frame->transform()->set_position({target.x - kBadgeFromMiddle.x, target.y + 0.05f, -1});
  // The bar hangs from an empty object at the trough's left end, so its local position is measured
  // from that end and not from the frame's middle.
  engine::GameObject* barEnd = engine::GameObject::Create("BarLeftEnd", frame->transform());
  barEnd->transform()->set_localPosition(kBarLeftEnd);
  countdown->sprRender = SpriteObject("Bar", "timer_bar", barEnd->transform())->GetComponent<engine::SpriteRenderer>();
  countdown->txtTime = Digits(frame->transform(), kTimeDigitsAt, kTimeDigitsSize, engine::Color::white());
  countdown->frame = frame;
  countdown->addTime = "AddTimePopUp";
  // Hides the badge, bar and digits together, while the TimeCount on the root stays active.
  frame->SetActive(false);

  auto& slots = FlowSeams::Current().timeCount;
  slots.SetActive.Fill([countdown](bool isActive, float seconds) { countdown->SetActive(isActive, seconds); },
                       countdown);
  slots.PauseTime.Fill([countdown](bool isPause) { countdown->PauseTime(isPause); }, countdown);
  // The field is read at each call, so the caller gets the time left at that moment, not the value
  // it had when the slot was filled.
  slots.countTimeLeft.Fill([countdown]() -> std::optional<float> { return countdown->countTimeLeft; }, countdown);
  // Adding seconds is the board's side of the countdown, so this slot sits in BoardSeams;
  // starting, pausing and reading it belong to the flow seams above.
  BoardSeams::Current().timeCount.AddTime.Fill([countdown](int seconds) { countdown->AddTime(seconds); }, countdown);
  return countdown;
}
