// The frame handler: the back key, the first touch (ray cast, settings button, piece) and the
// developer keys.

#include <string>

#include "game/board/Data.h"
#include "game/flow/Block.h"
#include "game/flow/FlowSeams.h"
#include "game/flow/Manager.h"
#include "game/presentation/NamedButton.h"
#include "game/presentation/SoundManager.h"
#include "platform/engine/Input.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/World.h"

namespace {

constexpr const char* kSettingButtonTag = "ButtonSetting";
constexpr float kPulseScale = 1.1f;
constexpr float kPulseSeconds = 0.2f;

bool IsTouchEnd(engine::TouchPhase phase) {
  return phase == engine::TouchPhase::Ended || phase == engine::TouchPhase::Canceled;
}

}  // namespace

void Manager::Update() {
  HandleBackKey();
  if (engine::Input::touchCount() == 0) {
    isBlockTouched = false;
    return;
  }
  HandleTouch();
  HandleDeveloperKeys();
}

void Manager::HandleBackKey() {
  if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
  FlowSeams& seams = FlowSeams::Current();
  switch (Data::idPopup) {
    case 1: seams.setting.ResumeButton(); break;
    case 2: seams.gameOver.ReSetButton(); break;
    case 3: seams.leaderBoard.Hide(); break;
    case 4: seams.leaderBoard.SetActiveNoti(false); break;
    case 5: seams.leaderBoard.SetActiveRename(false); break;
    case 6:
    case 8:
    case 9: break;  // codes no panel uses
    case 7: DeclineSaveMe(); break;
    case 10: seams.highScore.SetActive(false, 0); break;
    case 11: seams.tipController.SetActive(false); break;
    default: seams.gamePlayUI.SettingClick(); break;  // no panel open
  }
}

void Manager::HandleTouch() {
  const engine::Touch touch = engine::Input::GetTouch(0);
  if (cameraMain == nullptr) return;
  const engine::Vector3 world = cameraMain->ScreenToWorldPoint({touch.position.x, touch.position.y, 0});
  const engine::Vector2 touchPoint = world.xy();

  if (touch.phase == engine::TouchPhase::Began && !Data::isPauseGame) OnTouchBegan(touchPoint);

  if (!isBlockTouched) return;
  Block* block = blockTouched.get();
  if (block == nullptr) {
    isBlockTouched = false;
    return;
  }
  if (touch.phase == engine::TouchPhase::Moved) block->Drag(touchPoint);
  if (IsTouchEnd(touch.phase)) {
    block->Up();
    isBlockTouched = false;
    blockTouched = nullptr;
  }
}

void Manager::OnTouchBegan(engine::Vector2 touchPoint) {
  // The ray runs from the controller to the finger; the scene places the controller so that
  // nothing but the object under the finger lies on that segment.
  const engine::Vector2 origin = transform()->position().xy();
  const engine::Vector2 toTouch = touchPoint - origin;
  const engine::RaycastHit2D hit = engine::Physics2D::Raycast(origin, toTouch, toTouch.Length(), layerMask);
  if (!hit) return;
  engine::GameObject* met = hit.transform()->gameObject();
  if (met->tag().find(kSettingButtonTag) != std::string::npos) {
    PulseSettingButton(met->transform());
    return;
  }
  Block* block = met->GetComponent<Block>();
  if (block == nullptr) return;
  isBlockTouched = true;
  blockTouched = block;
  block->Down(touchPoint);
}

void Manager::PulseSettingButton(engine::Transform* button) {
  // A pulse still running means the tap before this one is being answered.
  if (button->localScale().y != 1.0f) return;
  if (auto* named = button->gameObject()->GetComponent<NamedButton>()) named->MarkHandled();
  SoundManager::PlaySound("btn", 0.6f);
  tween::DOScale(button, kPulseScale, kPulseSeconds).SetLoops(2, tween::LoopType::Yoyo);
  FlowSeams::Current().gamePlayUI.SettingClick();
}

// Authoring aids, never a player's: they answer only when the program was started with them.
void Manager::HandleDeveloperKeys() {
  if (!engine::World::Current().config().developerKeys) return;
  FlowSeams& seams = FlowSeams::Current();
  if (engine::Input::GetKeyDown(engine::KeyCode::T)) SaveFile("help_start_3");
  if (engine::Input::GetKeyDown(engine::KeyCode::X)) seams.gameOver.SetActive(true, true);
  if (engine::Input::GetKeyDown(engine::KeyCode::P)) seams.tipController.SetActive(true);
}
