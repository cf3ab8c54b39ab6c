#include "scenes/PieceTemplates.h"

#include <algorithm>

#include "game/board/Data.h"
#include "game/flow/Block.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Resources.h"
#include "platform/engine/World.h"

namespace {

// A square of a shape: row up, column right, in cells.
struct Square {
  int row;
  int column;
};

// The first square of each shape is its anchor.
const std::vector<std::vector<Square>>& Shapes() {
  static const std::vector<std::vector<Square>> shapes = {
      {{0, 0}},                                                                  // 0 single
      {{0, 0}, {0, 1}},                                                          // 1 domino, lying
      {{0, 0}, {1, 0}},                                                          // 2 domino, standing
      {{0, 0}, {0, 1}, {0, 2}},                                                  // 3 line of 3, lying
      {{0, 0}, {1, 0}, {2, 0}},                                                  // 4 line of 3, standing
      {{0, 0}, {0, 1}, {1, 0}, {1, 1}},                                          // 5 square 2 x 2
      {{0, 0}, {1, 0}, {0, 1}},                                                  // 6 corner, open up-right
      {{0, 1}, {1, 1}, {1, 0}},                                                  // 7 corner, open down-left
      {{0, 0}, {0, 1}, {0, 2}, {0, 3}},                                          // 8 line of 4, lying
      {{0, 0}, {1, 0}, {2, 0}, {3, 0}},                                          // 9 line of 4, standing
      {{0, 0}, {1, 0}, {2, 0}, {0, 1}},                                          // 10 L of 4
      {{0, 0}, {0, 1}, {0, 2}, {1, 1}},                                          // 11 T of 4
      {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}},                                  // 12 line of 5 (3000 points)
      {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}},  // 13 square 3 x 3 (5000 points)
  };
  return shapes;
}

// Half a cell of slack around the shape, so that a finger on its edge still picks it. Wider
// would make neighbouring pieces in the tray overlap.
constexpr float kColliderSlackCells = 0.5f;

std::string TemplateName(size_t kind) { return "Piece" + std::to_string(kind); }

engine::GameObject* MakePiece(size_t kind) {
  const std::vector<Square>& shape = Shapes()[kind];
  int rows = 0, columns = 0;
  for (const Square& s : shape) {
    rows = std::max(rows, s.row + 1);
    columns = std::max(columns, s.column + 1);
  }
  // The root lies at the middle of the shape, so a piece sits centred in its tray slot.
  const float midRow = static_cast<float>(rows - 1) / 2;
  const float midColumn = static_cast<float>(columns - 1) / 2;

  engine::GameObject* root = engine::GameObject::Create(TemplateName(kind));
  root->set_layer(kTouchLayer);
  // Cells are authored at the root pitch; the piece rescales them to the variant's pitch, and
  // the collider is given that pitch directly.
  const float authored = Data::DISTANCE_BLOCK_ROOT;
  const float pitch = Data::DISTANCE_BLOCK;
  auto* block = root->AddComponent<Block>();
  for (const Square& s : shape) {
    engine::GameObject* cell = engine::GameObject::Create("Cell", root->transform());
    cell->transform()->set_localPosition(
        {(static_cast<float>(s.column) - midColumn) * authored, (static_cast<float>(s.row) - midRow) * authored, 0});
    cell->AddComponent<engine::SpriteRenderer>()->sprite = engine::Resources::LoadSprite("jewel_0");
    block->trans.push_back(cell->transform());
  }
  auto* collider = root->AddComponent<engine::BoxCollider2D>();
  collider->size = {(static_cast<float>(columns) + 2 * kColliderSlackCells) * pitch,
                    (static_cast<float>(rows) + 2 * kColliderSlackCells) * pitch};
  return root;
}

}  // namespace

void RegisterPieceTemplates() {
  for (size_t kind = 0; kind < Shapes().size(); ++kind)
    engine::World::RegisterTemplate(TemplateName(kind), [kind] { return MakePiece(kind); });
}

std::vector<std::string> PieceTemplateNames() {
  std::vector<std::string> names;
  for (size_t kind = 0; kind < Shapes().size(); ++kind) names.push_back(TemplateName(kind));
  return names;
}
