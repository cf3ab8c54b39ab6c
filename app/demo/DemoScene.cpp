/*
 * Builds a playable-looking scene out of a backdrop, an 8 by 8 board, a tray of three pieces,
 * labels and stars, all at fixed places in world units. RegisterDemoScene hands the world a
 * builder that runs these steps and then gives a DemoTicker the hidden board cells and the sprite
 * lists by colour. Looping tweens supply the idle motion without further code, while the ticker's
 * timer raises the score and reveals cells in list order. Art that cannot be loaded is replaced by
 * a tinted solid quad, so sprite and colour have to be chosen together.
 */
#include "app/demo/DemoScene.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/World.h"
#include "platform/tween/Tween.h"

namespace demo {

namespace {

using engine::Color;
using engine::GameObject;
using engine::SpriteRenderer;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using tween::Ease;
using tween::LoopType;

// In world units: eight cells span 6.72, which fits inside the 7.04 board frame and the 7.2 wide
// backdrop.
constexpr float kCell = 0.84f;
constexpr Vector3 kBoardCentre{0, 1.9f, 0};
constexpr float kTrayY = -4.0f;
constexpr float kTrayScale = 0.6f;

// Stand-ins for the jewel colours when the sprites are not in the data folder.
constexpr Color kJewelColours[] = {{0.15f, 0.66f, 0.95f, 1}, {0.93f, 0.23f, 0.32f, 1}, {0.25f, 0.8f, 0.35f, 1},
                                   {0.98f, 0.8f, 0.2f, 1},   {0.62f, 0.35f, 0.9f, 1},  {0.98f, 0.55f, 0.15f, 1}};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kGold{1, 0.878f, 0.4f, 1};
constexpr Color kOutline{0.122f, 0.082f, 0.4f, 1};

// JewelColour recognises this quad by its pointer, so repeated calls have to yield the same
// sprite.
const engine::Sprite* Solid() { return engine::Resources::DefineSprite("demo_solid", {1, 1}); }

// A sprite renderer of the named art, or a solid quad of the fallback colour without it.
SpriteRenderer* Place(const std::string& art, Transform* parent, Vector3 localPosition, Vector2 size, Color fallback) {
  GameObject* object = GameObject::Create(art, parent);
  object->transform()->set_localPosition(localPosition);
  auto* renderer = object->AddComponent<SpriteRenderer>();
  const engine::Sprite* sprite = engine::Resources::LoadSprite(art);
  renderer->sprite = sprite ? sprite : Solid();
  // White leaves loaded art in its own colours; the fallback colour tints just the solid quad.
  renderer->color = sprite ? kWhite : fallback;
  renderer->size = size;
  return renderer;
}

const engine::Sprite* JewelSprite(int colour) {
  const engine::Sprite* sprite = engine::Resources::LoadSprite("jewel_" + std::to_string(colour));
  return sprite ? sprite : Solid();
}

// The colour indexes a table of six, so it must lie in 0 to 5 whenever the solid quad is in use.
Color JewelColour(const engine::Sprite* sprite, int colour) { return sprite == Solid() ? kJewelColours[colour] : kWhite; }

// Text with a dark copy behind it, standing in for an outline.
engine::TextMesh* Label(const std::string& text, const std::string& font, float size, Color color, Vector3 position) {
  GameObject* root = GameObject::Create("Label " + text);
  root->transform()->set_position(position);
  auto addText = [&](Transform* parent, Vector3 offset, Color tint) {
    GameObject* object = GameObject::Create("Text", parent);
    object->transform()->set_localPosition(offset);
    auto* mesh = object->AddComponent<engine::TextMesh>();
    mesh->text = text;
    mesh->font = font;
    mesh->characterSize = size;
    mesh->color = tint;
    return mesh;
  };
  // The dark copy sits right and down by a twentieth of the size, 0.035 for size 0.7, and slightly
  // further from the camera so that it stays behind.
  addText(root->transform(), {size * 0.05f, -size * 0.05f, 0.01f}, kOutline);
  // Callers get the front text, whose parent is the label's root; scaling that parent moves both
  // copies together.
  return addText(root->transform(), {0, 0, 0}, color);
}

// World centre of a cell, with row 0 at the bottom. Subtracting 3.5 centres eight cells: column 0
// lies at x = -3.5 * 0.84 = -2.94 and column 7 at 2.94, while row 0 lies at y = 1.9 - 2.94 =
// -1.04. Callers add the depth.
Vector3 CellPosition(int column, int row) {
  return {kBoardCentre.x + (column - 3.5f) * kCell, kBoardCentre.y + (row - 3.5f) * kCell, 0};
}

void BuildBackdrop() {
  auto* camera = GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
  camera->orthographicSize = 6.4f;  // 100 px per unit on a 1280 px screen: sprites at their own size
  camera->backgroundColor = Color{0.035f, 0.027f, 0.1f, 1};
  // The camera stands at z -10, so a smaller z is nearer to it. The board relies on this order:
  // backdrop 50, frame 40, empty cells 30, jewels 20, light band 15, burst 8.
  camera->transform()->set_position({0, 0, -10});
  Place("background", nullptr, {0, 0, 50}, {7.2f, 12.8f}, Color{0.09f, 0.06f, 0.26f, 1});
}

// The board with a few pieces already down; returns the cells the ticker fills, in order.
std::vector<SpriteRenderer*> BuildBoard() {
  GameObject* board = GameObject::Create("Board");
  board->transform()->set_position(kBoardCentre);
  Place("board_frame", board->transform(), {0, 0, 40}, {7.04f, 7.04f}, Color{0.24f, 0.16f, 0.52f, 1});
  for (int row = 0; row < 8; ++row)
    for (int column = 0; column < 8; ++column)
      Place("cell_empty", nullptr, CellPosition(column, row) + Vector3{0, 0, 30}, {kCell, kCell},
            Color{0.14f, 0.1f, 0.34f, 1});

  // '#' is a jewel already down, 'o' a cell the ticker fills; the top row of the picture is row 7.
  const char* const layout[8] = {"........", "..333...", "...3....", "......55", "......55", "#o##o##.", "o##oo##o", "#oo##o##"};
  // The layout has nine 'o' marks, collected from the top line down and left to right: row 2
  // first, then row 1, then row 0.
  std::vector<SpriteRenderer*> toFill;
  for (int line = 0; line < 8; ++line) {
    int row = 7 - line;
    for (int column = 0; column < 8; ++column) {
      char mark = layout[line][column];
      if (mark == '.') continue;
      // A digit names its colour, so '3' gives 3. An 'o' gets 0 as a placeholder, since Tick picks
      // the real colour when it reveals the cell.
      int colour = mark == '#' ? engine::Random::Range(0, 6) : mark == 'o' ? 0 : mark - '0';
      const engine::Sprite* sprite = JewelSprite(colour);
      // Place looks for art under the object's name, so the sprite and colour it chose are
      // overwritten with the jewel's own.
      SpriteRenderer* jewel = Place("Jewel", nullptr, CellPosition(column, row) + Vector3{0, 0, 20}, {kCell, kCell}, kWhite);
      jewel->sprite = sprite;
      jewel->color = JewelColour(sprite, colour);
      if (mark == 'o') {
        jewel->color.a = 0;  // hidden until the ticker places it
        toFill.push_back(jewel);
      }
    }
  }

  // A band of light that sweeps over the grid, drawn only inside the board's mask.
  auto* mask = GameObject::Create("Board Mask", board->transform())->AddComponent<engine::SpriteMask>();
  mask->size = {8 * kCell, 8 * kCell};
  // The band's centre runs from x -5 to 5, past the mask's edges at -3.36 and 3.36, so the jump
  // back at each restart happens with the band almost wholly hidden.
  SpriteRenderer* sweep = Place("sweep", nullptr, kBoardCentre + Vector3{-5, 0, 15}, {1.2f, 8}, kWhite);
  sweep->color = Color{1, 1, 1, 0.3f};
  sweep->maskInteraction = engine::MaskInteraction::VisibleInsideMask;
  sweep->transform()->set_localEulerAngles({0, 0, -20});
  tween::DOMoveX(sweep->transform(), 5, 3).SetEase(Ease::InOutQuad).SetLoops(-1, LoopType::Restart);
  return toFill;
}

void BuildTray() {
  Place("tray", nullptr, {0, kTrayY, 25}, {7, 2.2f}, Color{0.2f, 0.13f, 0.45f, 1});
  struct Piece {
    std::vector<Vector2> cells;  // in cells, centred on the slot
    int colour;
    float x;
  };
  // Half-cell offsets centre an even width: the first piece is two wide, at -0.5 and 0.5, and
  // three tall, at -1, 0 and 1.
  const Piece pieces[] = {{{{-0.5f, -1}, {-0.5f, 0}, {-0.5f, 1}, {0.5f, -1}}, 1, -2.2f},
                          {{{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}}, 4, 0},
                          {{{-1, 0}, {0, 0}, {1, 0}}, 2, 2.2f}};
  const Ease bobs[] = {Ease::InOutQuad, Ease::InOutCubic, Ease::OutBounce};
  for (int k = 0; k < 3; ++k) {
    GameObject* root = GameObject::Create("Piece " + std::to_string(k));
    root->transform()->set_position({pieces[k].x, kTrayY, 0});
    root->transform()->set_localScale({kTrayScale, kTrayScale, 1});
    if (k == 1)  // the middle piece also breathes, overshooting a little each time
      tween::DOScale(root->transform(), kTrayScale * 1.12f, 0.7f).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo);
    const engine::Sprite* sprite = JewelSprite(pieces[k].colour);
    for (Vector2 cell : pieces[k].cells) {
      // These offsets are local to the root, whose scale shrinks the spacing from 0.84 to 0.504 on
      // screen.
      SpriteRenderer* jewel = Place("Jewel", root->transform(), {cell.x * kCell, cell.y * kCell, 10}, {kCell, kCell}, kWhite);
      jewel->sprite = sprite;
      jewel->color = JewelColour(sprite, pieces[k].colour);
    }
    // The durations are 0.8, 1.05 and 1.3 s, so the pieces drift out of step. This moves y alone
    // and does not disturb the middle piece's scale tween.
    tween::DOMoveY(root->transform(), kTrayY + 0.15f, 0.8f + 0.25f * static_cast<float>(k))
        .SetEase(bobs[k])
        .SetLoops(-1, LoopType::Yoyo);
  }
}

}  // namespace

void DemoTicker::Start() {
  // The callback holds a plain pointer to this component, so the timer must not outlive it.
  InvokeRepeating("Tick", [this] { Tick(); }, 1, 1);
}

void DemoTicker::Tick() {
  ++ticks_;
  // Tick n adds 10n, so three ticks give 10 + 20 + 30 = 60. The score keeps growing after the
  // cells have run out.
  score_ += 10 * ticks_;
  if (scoreText) {
    scoreText->text = std::to_string(score_);
    // Two yoyo loops go out and back in 0.24 s, so the label is at its normal scale again before
    // the next tick.
    tween::DOScale(scoreText->transform()->parent(), 1.15f, 0.12f).SetLoops(2, LoopType::Yoyo);
  }
  // The count is already raised, so tick 1 fills index 0 and, with nine cells, tick 10 stops here.
  if (static_cast<size_t>(ticks_) > freeCells.size()) return;
  SpriteRenderer* cell = freeCells[static_cast<size_t>(ticks_ - 1)];
  // One index serves jewels, bursts and the fallback colours, so the lists must keep the same
  // length and order.
  int colour = engine::Random::Range(0, static_cast<int>(jewels.size()));
  cell->sprite = jewels[static_cast<size_t>(colour)];
  cell->color = JewelColour(cell->sprite, colour);
  // JewelColour returns an opaque colour; clearing alpha again lets the fade start from nothing.
  // The fade ends at 0.2 s, before the 0.35 s pop has settled.
  cell->color.a = 0;
  cell->transform()->set_localScale({0.4f, 0.4f, 1});
  tween::DOScale(cell->transform(), 1, 0.35f).SetEase(Ease::OutBack);
  tween::DOFade(cell, 1, 0.2f).SetEase(Ease::Linear);

  const engine::Sprite* burst = bursts[static_cast<size_t>(colour)];
  if (!burst) return;
  // Twelve units nearer than the jewel puts the flash at z 8, in front of the light band too.
  SpriteRenderer* flash = Place("Burst", nullptr, cell->transform()->position() + Vector3{0, 0, -12}, {2 * kCell, 2 * kCell}, kWhite);
  flash->sprite = burst;
  flash->transform()->set_localScale({0.5f, 0.5f, 1});
  GameObject* object = flash->gameObject();
  // Lasts as long as the fade below, whose end destroys the object; a longer scale tween would
  // still be under way at that point.
  tween::DOScale(flash->transform(), 1.3f, 0.6f).SetEase(Ease::OutCubic);
  tween::DOFade(flash, 0, 0.6f).SetEase(Ease::InQuad).OnComplete([object] { GameObject::Destroy(object); });
}

void RegisterDemoScene() {
  engine::World::RegisterScene(kSceneName, [] {
    BuildBackdrop();
    std::vector<SpriteRenderer*> toFill = BuildBoard();
    BuildTray();

    engine::TextMesh* score = Label("0", "bold", 0.7f, kWhite, {0, 5.88f, 0});
    engine::TextMesh* title = Label("BLOCK VANTOR", "title", 0.5f, kGold, {0, -5.75f, 0});
    tween::DOScale(title->transform()->parent(), 1.06f, 1.2f).SetEase(Ease::InOutQuad).SetLoops(-1, LoopType::Yoyo);

    const Vector3 starSpots[] = {{-2.6f, 5.9f, 5}, {2.6f, 5.9f, 5}, {-3.1f, -5.7f, 5}, {3.1f, -5.7f, 5}};
    for (int k = 0; k < 4; ++k) {
      SpriteRenderer* star = Place("star", nullptr, starSpots[k], {0.45f, 0.45f}, kGold);
      // Periods of 0.7, 0.9, 1.1 and 1.3 s keep the stars from twinkling in unison.
      tween::DOFade(star, 0.2f, 0.7f + 0.2f * static_cast<float>(k)).SetEase(Ease::InOutQuad).SetLoops(-1, LoopType::Yoyo);
      tween::DORotate(star->transform(), {0, 0, k % 2 ? 360.0f : -360.0f}, 6).SetEase(Ease::Linear).SetLoops(-1);
    }

    auto* ticker = GameObject::Create("Ticker")->AddComponent<DemoTicker>();
    ticker->freeCells = std::move(toFill);
    for (int colour = 0; colour < 6; ++colour) ticker->jewels.push_back(JewelSprite(colour));
    // A missing burst is stored as nullptr and not skipped, so that the index remains the colour;
    // Tick checks for it.
    for (int colour = 0; colour < 6; ++colour)
      ticker->bursts.push_back(engine::Resources::LoadSprite("burst_" + std::to_string(colour)));
    ticker->scoreText = score;
  });
}

}  // namespace demo
