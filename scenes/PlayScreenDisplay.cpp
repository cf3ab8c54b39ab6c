/*
 * Creates the world objects that show the score, the best score, the labels and praise for cleared
 * lines, and the light sweep. The three helpers don't depend on each other: one creates objects,
 * adds the game component that drives them and hands it pointers to the parts. Labels and praise
 * start hidden, while the counters and the sweep are left active.
 */
#include "scenes/PlayScreenDisplay.h"

#include <string>

#include "game/presentation/CaptionWords.h"
#include "game/presentation/FlashLight.h"
#include "game/presentation/GamePlayUI.h"
#include "game/presentation/ScoreAndEffect.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Resources.h"
#include "platform/services/Palette.h"
#include "scenes/SceneObjects.h"

namespace {

using scene::SpriteObject;
using scene::WorldText;

// Sprites "label_0" to "label_5" must exist for this count, as the loop in CreateScorePopUps
// builds the names from the index.
constexpr int kJewelCount = 6;
using services::palette::kGold;

// Above the board, left of the settings button at (2.85, 5.55).
// The score sits a little right of the middle so that six digits of both fit side by side.
constexpr engine::Vector3 kScorePosition{0.3f, 5.48f, -1};
constexpr float kScoreSize = 0.85f;
constexpr engine::Vector3 kBestIconPosition{-3.08f, 5.56f, -1};
constexpr engine::Vector2 kBestIconSize{0.56f, 0.45f};
// The crown is 0.56 wide around x = -3.08, so it ends at -2.80, and the number begins 0.08 further
// right.
constexpr engine::Vector3 kBestPosition{-2.72f, 5.53f, -1};
constexpr float kBestSize = 0.45f;

// Praise for 2, 3, 4 and 5 lines; six (a 3 x 3 piece closing three rows and three columns)
// shares the praise of five.
const char* const kPraiseSprites[] = {"praise_2", "praise_3", "praise_4", "praise_5", "praise_5"};
// There is one word fewer than there are sprites, because the last two sprite entries name the
// same picture.
const char* const kPraiseWords[] = {"Good!", "Great!", "Amazing!", "Excellent!"};
constexpr float kLabelTextSize = 0.42f;
constexpr float kPraiseTextSize = 0.4f;

// The sweep is a band across the direction it travels (upper left to lower right).
constexpr engine::Vector2 kSweepSize{2.0f, 11.0f};
constexpr float kSweepAngle = -45;
constexpr float kSweepAlpha = 0.85f;

void CreateCounters() {
  auto* ui = engine::GameObject::Create("GamePlayUI")->AddComponent<GamePlayUI>();
  ui->txtScore = WorldText("Score", nullptr, kScorePosition, kScoreSize, engine::Color::white());
  SpriteObject("BestIcon", "crown", nullptr, kBestIconPosition)->GetComponent<engine::SpriteRenderer>()->size =
      kBestIconSize;
  ui->txtBest = WorldText("Best", nullptr, kBestPosition, kBestSize, kGold);
  // Left alignment keeps the first digit beside the crown, so a longer number grows to the right,
  // away from it.
  ui->txtBest->alignment = engine::TextAlign::Left;
}

// Both the zero scale and the inactive state must be undone before the object can be seen.
void Hide(engine::GameObject* object) {
  object->transform()->set_localScale({0, 0, 0});
  object->SetActive(false);
}

void CreateScorePopUps() {
  engine::GameObject* root = engine::GameObject::Create("ScoreAndEffect");
  auto* popUps = root->AddComponent<ScoreAndEffect>();
  for (int id = 0; id < kJewelCount; ++id) {
    const std::string name = std::to_string(id);
    engine::GameObject* label = SpriteObject("Score" + name, "label_" + name, root->transform(), {});
    // The z of -0.01 puts the number just in front of its label. txtScores and scores are filled
    // in the same pass, so one index means the same label in both.
    popUps->txtScores.push_back(
        WorldText("Number", label->transform(), {0, 0.02f, -0.01f}, kLabelTextSize, engine::Color::white()));
    popUps->scores.push_back(label->transform());
    Hide(label);
  }
  engine::GameObject* effect = SpriteObject("Effect", kPraiseSprites[0], root->transform(), {});
  auto* ribbon = effect->GetComponent<engine::SpriteRenderer>();
  for (const char* sprite : kPraiseSprites) popUps->effects.push_back(engine::Resources::LoadSprite(sprite));
  auto* words = effect->AddComponent<CaptionWords>();
  words->ribbon = ribbon;
  words->label = WorldText("Words", effect->transform(), {0, 0.07f, -0.01f}, kPraiseTextSize, engine::Color::white());
  // The effects must be loaded by now, since they serve as keys. The loop runs over the words, so
  // kPraiseWords must not be longer than kPraiseSprites.
  for (size_t k = 0; k < std::size(kPraiseWords); ++k) words->wordsByRibbon.push_back({popUps->effects[k], kPraiseWords[k]});
  popUps->effect = effect->transform();
  popUps->sprEffect = ribbon;
  Hide(effect);
}

void CreateLightSweep() {
  engine::GameObject* light = SpriteObject("FlashLight", "sweep", nullptr, FlashLight::START);
  light->transform()->set_localEulerAngles({0, 0, kSweepAngle});
  auto* renderer = light->GetComponent<engine::SpriteRenderer>();
  renderer->size = kSweepSize;
  renderer->color.a = kSweepAlpha;
  // The sweep is drawn only where a sprite mask covers it, which keeps the long band from showing
  // outside the masked area.
  renderer->maskInteraction = engine::MaskInteraction::VisibleInsideMask;
  light->AddComponent<FlashLight>()->mTransform = light->transform();
}

}  // namespace

void CreatePlayScreenDisplay() {
  CreateCounters();
  CreateScorePopUps();
  CreateLightSweep();
}
