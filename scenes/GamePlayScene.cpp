#include "scenes/GamePlayScene.h"

#include "game/board/Cells.h"
#include "game/board/Data.h"
#include "game/flow/Manager.h"
#include "game/presentation/CaptionWords.h"
#include "game/presentation/MyResources.h"
#include "game/presentation/NamedButton.h"
#include "game/presentation/PoolsSound.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UI.h"
#include "platform/engine/World.h"
#include "scenes/BoardTemplates.h"
#include "scenes/PanelTemplates.h"
#include "scenes/PlayScreenDisplay.h"
#include "scenes/LeaderBoardPanel.h"
#include "scenes/PieceTemplates.h"
#include "scenes/SaveMePanel.h"
#include "scenes/SceneObjects.h"
#include "scenes/ServiceObjects.h"
#include "scenes/TipPanel.h"
#include "scenes/TokenTemplates.h"

namespace {

using scene::SpriteObject;

// The touch ray runs from the controller to the finger and stops at the first collider it
// meets, so nothing but the object under the finger may lie on that segment. The colliders are
// the tray pieces, centred on slots 2.2 apart at y = -4.04 and reaching at most 1.01 units from
// their slot either way, and the settings button, right of x = 2.3 and above y = 5. From a point
// far above the screen the rays fall steeply and cross the top of the neighbouring slots clear
// of their colliders. The point lies left of the middle because a new tray slides in from the
// right, under the button: a ray to any finger on the tray up to x = 4.8 (the edge of a 3:4
// screen) passes the button's height at x < 2.2, left of it; a ray to the button meets nothing.
constexpr engine::Vector3 kControllerPosition{-2.75f, 20, 0};

constexpr engine::Vector3 kSettingButtonPosition{2.85f, 5.55f, -1};
constexpr float kSettingButtonSize = 1.1f;
// The tutorial hand's fingertip lies this far from the hand's own point, which travels the
// tutorial's paths: there a finger releases the step's piece on its anchor cell, since a dragged
// piece floats 2.6 above the finger. The art hangs below and right of the tip, off the board's
// target cells, and is drawn at 80 % of its size next to 0.84-unit cells.
constexpr engine::Vector3 kHandFingertip{0.65f, -0.1f, 0};
constexpr float kHandArtScale = 0.8f;
// The fingertip in the art, from the art's middle, in units at scale 1.
constexpr engine::Vector3 kHandArtFingertip{-0.40f, 0.73f, 0};

// Drawn at half its art size, so that its pulse to twice the size stays on the screen.
constexpr engine::Vector2 kCaptionSize{3.6f, 0.96f};

// The middle of the board's cells in the board's own space.
engine::Vector3 BoardMiddle() {
  const engine::Vector3 low = Data::MatrixToPos(0, 0);
  const engine::Vector3 high = Data::MatrixToPos(Data::MATRIX_N - 1, Data::MATRIX_N - 1);
  return (low + high) * 0.5f;
}

engine::Image* CreateBlackOut() {
  engine::GameObject* canvas = engine::GameObject::Create("Canvas");
  canvas->AddComponent<engine::Canvas>();
  engine::Image* image = scene::Backdrop("BlackOut", canvas->transform(), engine::Color::black());
  image->raycastTarget = false;
  return image;
}

void CreateSettingButton() {
  engine::GameObject* button = SpriteObject("ButtonSetting", "button_settings", nullptr, kSettingButtonPosition);
  button->set_tag("ButtonSetting");
  button->set_layer(kTouchLayer);
  button->AddComponent<engine::BoxCollider2D>()->size = {kSettingButtonSize, kSettingButtonSize};
  auto* named = button->AddComponent<NamedButton>();
  named->panel = "GamePlay";
  named->button = "Setting";
}

// The words sit in the room the ribbon art leaves between its two badges.
void AddCaptionWords(engine::GameObject* caption, const std::vector<const engine::Sprite*>& ribbons) {
  engine::TextMesh* label = scene::WorldText("Words", caption->transform(), {0, -0.01f, -0.01f}, 0.27f,
                                             engine::Color::white());
  label->font = "title";
  auto* words = caption->AddComponent<CaptionWords>();
  words->ribbon = caption->GetComponent<engine::SpriteRenderer>();
  words->label = label;
  const char* const texts[] = {"No more moves", "Time's up!", "Boom!"};
  for (size_t k = 0; k < ribbons.size() && k < 3; ++k) words->wordsByRibbon.push_back({ribbons[k], texts[k]});
}

// Hidden and at scale 0 until the tutorial shows it; its sequence first scales it in.
engine::Transform* CreateGuideHand() {
  engine::GameObject* hand = engine::GameObject::Create("GuidHand");
  hand->transform()->set_localScale({0, 0, 0});
  engine::GameObject* tip = engine::GameObject::Create("Fingertip", hand->transform());
  tip->transform()->set_localPosition(kHandFingertip);
  const engine::Vector3 art = kHandFingertip - kHandArtFingertip * kHandArtScale;
  engine::GameObject* picture = SpriteObject("Art", "guide_hand", hand->transform(), art);
  picture->transform()->set_localScale({kHandArtScale, kHandArtScale, 1});
  hand->SetActive(false);
  return hand->transform();
}

void BuildGamePlayScene() {
  SpawnServiceObjects();
  if (PoolsSound::instance == nullptr) PoolsSound::Spawn();
  // The camera's 7.2 x 12.8 units hold the board (6.7 wide) with its frame, the tray below it
  // and the counters with the settings button above it.
  engine::Camera* camera = scene::CreateCameraAndBackground();

  MyResources* resources = CreateMyResources();
  resources->endsName = {engine::Resources::LoadSprite("caption_no_moves"),
                         engine::Resources::LoadSprite("caption_time_up"),
                         engine::Resources::LoadSprite("caption_bomb")};
  CreateBoardPools();

  // The cells' parent sits so that its space is world space once the board rests at y = 1.1:
  // pieces find their cell from world positions, cells are placed in the board's space.
  engine::GameObject* board = engine::GameObject::Create("board");
  board->transform()->set_position({0, Manager::BOARD_OUT_Y, 0});
  Cells* cells = CreateBoard(board->transform());
  cells->transform()->set_localPosition({0, -Manager::BOARD_IN_Y, 0});
  CreateTokenPools(board->transform());
  WireBoardTokens(cells);
  const engine::Vector3 middle = BoardMiddle();
  SpriteObject("BoardFrame", "board_frame", cells->transform(), {middle.x, middle.y, 1});
  engine::GameObject* caption = SpriteObject("End", "caption_no_moves", cells->transform(), {middle.x, middle.y, -5});
  auto* spriteEnd = caption->GetComponent<engine::SpriteRenderer>();
  spriteEnd->size = kCaptionSize;
  AddCaptionWords(caption, resources->endsName);
  caption->SetActive(false);

  engine::GameObject* bot = engine::GameObject::Create("bot");
  bot->transform()->set_position({0, Manager::BOT_OUT_Y, 0});
  SpriteObject("Tray", "tray", bot->transform(), {0, 0, 1});

  CreateSettingButton();
  CreateSaveMePanel();
  CreateTimeCount();
  CreatePlayScreenDisplay();
  // Later panels draw over earlier ones: the new-best panel opens over the game-over panel.
  engine::Transform* panels = CreatePanelCanvas();
  for (const char* panel : {"GameOver", "HighScore", "Setting"}) engine::GameObject::Instantiate(panel, panels);

  engine::GameObject* controller = engine::GameObject::Create("Manager");
  controller->transform()->set_position(kControllerPosition);
  auto* manager = controller->AddComponent<Manager>();
  manager->cameraMain = camera;
  manager->spriteEnd = spriteEnd;
  manager->blackOut = CreateBlackOut();
  manager->objectPrefabs = PieceTemplateNames();
  manager->layerMask = 1 << kTouchLayer;
  manager->board = board->transform();
  manager->bot = bot->transform();
  manager->guid_hand = CreateGuideHand();
  CreateTipPanel();
  CreateLeaderBoardPanel();
}

}  // namespace

void RegisterGamePlayScene() {
  RegisterBoardTemplates();
  RegisterPieceTemplates();
  RegisterTokenTemplates();
  RegisterPanelTemplates();
  engine::World::RegisterScene("GamePlay", BuildGamePlayScene);
}
