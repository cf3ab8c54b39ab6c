#pragma once
// One playable piece: a shape of jewel squares of one colour that rests in a tray slot under
// the board, is lifted and dragged by the player's finger, previews where it would land, and
// on release is either placed on the board (which drives the whole move: filling, line
// clearing, scoring, tokens, the tutorial counter and the refill of the tray) or flies back
// to its slot. The shape is not coded: it is the layout of the template's child cells, from
// which the piece derives its cell offsets when it is created. The play controller makes the
// pieces and routes the touches of its frame handler to the one under the finger.

#include <cstdint>
#include <optional>
#include <vector>

#include "game/board/BPoint.h"
#include "game/flow/GameData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Rendering.h"

class Block : public engine::Component {
 public:
  std::int32_t id = 0;                                 // the template (shape) it was made from
  std::vector<engine::Transform*> trans;               // its cells; trans[0] is the anchor
  float posY = 0;                                      // world y of its resting place in the tray
  std::vector<engine::SpriteRenderer*> sprsBlockFront; // the face of each cell
  std::optional<BPoint> bPointFirstCurent;             // anchor of the last computed placement
  BPoint bPointFirst;                                  // anchor cell under the piece at the last move
  std::vector<BPoint> matrixLocal;                     // offset of each cell from the anchor, in cells
  std::vector<BPoint> matrixWorld;                     // board cell of each cell, clamped; empty until computed
  bool isVisible = true;                               // fits somewhere on the board
  std::int32_t idPosInBot = 0;                         // tray slot 0, 1 or 2
  std::int32_t idSprite = 0;                           // jewel colour of all its cells
  engine::Transform* mTranform = nullptr;
  bool isEffectMove = false;                           // the lift has ended; the piece follows the finger

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void SetMatrix();

  // Local position (posX, 0, -2) in the tray and the given scale, at once.
  void SetTransform(float posX, engine::Vector3 scale);
  // World position and scale: at once while the piece follows the finger, otherwise in 0.1 s.
  void SetTransform(engine::Vector3 pos, engine::Vector3 scale);
  void ScaleChild(float scale);
  void SetSprites();
  // Full colour when the piece fits somewhere, grey when it fits nowhere.
  void SetColors(bool isVisible);
  GameData::BlockData GetBlockData() const;

  // Touch calls of the play controller, with the touch point in world coordinates.
  void Down(engine::Vector2 touchDown);
  void Drag(engine::Vector2 touchInput);
  void Up();

  // Snaps the anchor to the cell under it and refreshes the preview when that cell changed.
  void SetMove();

  BPoint LocalToWorld(int countLocalMatrix, int iFirstWorldMatrix, int jFirstWorldMatrix) const;
  std::vector<BPoint> GetMatrixWorld(int iFirstWorldMatrix, int jFirstWorldMatrix) const;
  bool CheckAbilitiInMatrixChild(int countLocalMatrix, int iFirstWorldMatrix, int jFirstWorldMatrix) const;
  // Whether the piece fits with its anchor on (i, j); during the first three tutorial moves
  // only the anchor the tutorial board was made for is accepted.
  bool CheckAbilitiInMatrixBlock(int iFirstWorldMatrixi, int jFirstWorldMatrix) const;

 private:
  void ReturnToSlot();
  // A panel froze the game: back to the tray, every shadow gone.
  void BackToSlotFrozen();
  void Place();
};
