#include "scenes/MenuScene.h"

#include <functional>
#include <string>

#include "game/menu/Menu.h"
#include "game/presentation/MusicManager.h"
#include "game/presentation/PoolsSound.h"
#include "platform/engine/UI.h"
#include "platform/engine/World.h"
#include "scenes/GamePlayScene.h"
#include "scenes/LeaderBoardPanel.h"
#include "scenes/PanelTemplates.h"
#include "scenes/SceneObjects.h"
#include "scenes/ServiceObjects.h"

namespace {

// Laid out on a 720 x 1280 portrait canvas: the bars cling to the top and bottom edges, the
// mascot and the variant cards stay around the middle, so taller screens only open the gaps.
constexpr float kMatchWidthOrHeight = 0.5f;

// Where each element rests once the intro is over, and where it waits before it.
constexpr float kTopHiddenY = 200;       // above the screen; rests at -160
constexpr float kBottomHiddenY = -260;   // below the screen; rests at 0
constexpr float kTitleY = -170;          // from the top edge
constexpr engine::Vector2 kCharacterSpot{0, 262};  // from the middle
constexpr float kCharacterHiddenY = 900;  // above its spot
constexpr float kCardsTopY = 80;          // middle of the first card, from the middle
constexpr float kCardPitch = 148;
constexpr float kRoundButtonsY = 92;      // from the bottom edge
constexpr float kRoundButtonPitch = 150;

constexpr engine::Vector2 kCardPicture{-218, 3};  // the board picture in the card's left well
constexpr engine::Vector2 kCardLabel{60, 5};
constexpr float kCardLabelSize = 50;

struct VariantCard {
  engine::RectTransform* Menu::*field;
  const char* name;
  int typeBlock;
  const char* card;
  const char* picture;
  const char* label;
};

// Top to bottom. Until the tutorial is done only the first one is shown.
const VariantCard kCards[] = {
    {&Menu::button88, "button88", 8, "menu_card_green", "board_icon_8", "Classic"},
    {&Menu::button1010, "button1010", 10, "menu_card_violet", "board_icon_10", "Big Board"},
    {&Menu::buttonRotate, "buttonRotate", 9, "menu_card_blue", "board_icon_timed", "Timed"},
    {&Menu::buttonBomb, "buttonBomb", 11, "menu_card_red", "board_icon_bomb", "Bombs"},
};

// A button the player and the simulator reach as "Menu/<name>", at its art's size.
engine::RectTransform* MenuButton(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                                  engine::Vector2 position, const char* sprite, std::function<void()> onClick) {
  engine::Image* picture = scene::ArtPicture(name, parent, position, sprite, anchor);
  scene::MakeButton(picture, "Menu", name, std::move(onClick));
  engine::RectTransform* rect = picture->rectTransform();
  rect->transform()->set_localScale({0, 0, 0});  // scales in with the intro
  return rect;
}

void AddCardContents(engine::RectTransform* card, const VariantCard& variant) {
  scene::ArtPicture("Picture", card->transform(), kCardPicture, variant.picture);
  scene::Label("Label", card->transform(), kCardLabel, {400, 80}, variant.label, kCardLabelSize,
               engine::Color::white());
}

void BuildMenuScene() {
  SpawnServiceObjects();
  if (PoolsSound::instance == nullptr) PoolsSound::Spawn();
  if (MusicManager::instance == nullptr) MusicManager::Spawn();
  scene::CreateCameraAndBackground();

  engine::Transform* canvas = scene::CreateCanvas("Canvas", kMatchWidthOrHeight)->transform();
  engine::GameObject* controller = engine::GameObject::Create("Menu");
  auto* menu = controller->AddComponent<Menu>();
  engine::Ref<Menu> owner(menu);
  auto call = [owner](void (Menu::*operation)()) {
    return [owner, operation] {
      if (owner) (owner.get()->*operation)();
    };
  };

  const engine::Vector2 top{0.5f, 1}, middle{0.5f, 0.5f}, bottomEdge{0.5f, 0};
  menu->bottom = scene::ArtPicture("Bottom", canvas, {0, kBottomHiddenY}, "menu_bottom", bottomEdge)->rectTransform();
  menu->bottom->pivot = {0.5f, 0};
  menu->top = scene::ArtPicture("Top", canvas, {0, kTopHiddenY}, "menu_top", top)->rectTransform();
  menu->title = scene::ArtPicture("Title", canvas, {0, kTitleY}, "title", top)->rectTransform();
  menu->title->transform()->set_localScale({0, 0, 0});

  engine::RectTransform* spot = scene::Widget("CharacterSpot", canvas, kCharacterSpot, {0, 0});
  menu->character = scene::ArtPicture("Character", spot->transform(), {0, kCharacterHiddenY}, "mascot")->rectTransform();

  for (size_t k = 0; k < std::size(kCards); ++k) {
    const VariantCard& variant = kCards[k];
    const int typeBlock = variant.typeBlock;
    engine::RectTransform* card =
        MenuButton(variant.name, canvas, middle, {0, kCardsTopY - kCardPitch * static_cast<float>(k)}, variant.card,
                   [owner, typeBlock] {
                     if (owner) owner->GotoGame(typeBlock);
                   });
    AddCardContents(card, variant);
    menu->*variant.field = card;
  }

  auto roundX = [](int k) { return (static_cast<float>(k) - 1.5f) * kRoundButtonPitch; };
  menu->buttonRank =
      MenuButton("Leaderboard", canvas, bottomEdge, {roundX(0), kRoundButtonsY}, "icon_leaderboard", call(&Menu::RankClick));
  menu->buttonRate = MenuButton("Rate", canvas, bottomEdge, {roundX(1), kRoundButtonsY}, "icon_rate", call(&Menu::RateClick));
  menu->buttonShare =
      MenuButton("Share", canvas, bottomEdge, {roundX(2), kRoundButtonsY}, "icon_share", call(&Menu::ShareClick));
  menu->buttonSetting = MenuButton("Setting", canvas, bottomEdge, {roundX(3), kRoundButtonsY}, "button_settings",
                                   call(&Menu::SettingClick));

  // Fades in over the whole menu when the player leaves it.
  menu->blackIn = scene::Backdrop("BlackIn", canvas, {0, 0, 0, 0});
  menu->blackIn->gameObject()->SetActive(false);
  engine::GameObject::Instantiate("SettingMenu", CreatePanelCanvas());
  CreateLeaderBoardPanel();
}

}  // namespace

void RegisterMenuScene() {
  RegisterGamePlayScene();
  engine::World::RegisterScene("Menu", BuildMenuScene);
}
