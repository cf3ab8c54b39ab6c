#pragma once
// One square of the board. A cell knows what lies on it (its status code and jewel colour),
// shows it with its face sprite, and plays the small timed looks of its life: fading in when
// the board is built, previewing a line clear with a crack, bursting when cleared and turning
// over at game over. It holds no board logic: the board decides when each step happens. Timed
// looks run on real time and are never cancelled; they end silently if the cell is gone.
//
// Status codes: 0 empty, 1 filled, 2 star, 3 bomb, 4 rocket, 5 time bonus; every non-zero
// code counts as occupied.

#include <cstdint>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Rendering.h"

class Cell : public engine::Component {
 public:
  engine::SpriteRenderer* sprFront = nullptr;  // the face
  std::int32_t status = 0;
  engine::SpriteMask* spriteMask = nullptr;     // lets the light sweep show through the cell
  bool isAbilityFull = false;
  bool IsAbilityEat = false;                    // marked for clearing by the last line check
  std::int32_t IdSprite = 0;                    // jewel colour of the face

  std::int32_t Status() const { return status; }
  // An inactive cell cannot hold anything.
  void set_Status(std::int32_t value);
  bool IsAbilityFull() const { return isAbilityFull; }
  // An occupied cell always counts as full.
  void set_IsAbilityFull(bool value) { isAbilityFull = status != 0 || value; }

  bool IsStar() const { return status == 2; }
  bool IsBomb() const { return status == 3; }
  bool IsRocket() const { return status == 4; }
  bool IsAddTime() const { return status == 5; }

  // Fills the cell with a jewel (status != 0) or empties it to the visible grid square.
  void SetActive(bool isActive, int idSprite, int status);
  void Reset();
  void Clear();
  void ChangeColor(engine::Color color);

  // Tweens the face to color over 0.1 s, after 0.5 + 0.05 x index s: one step of a fade wave.
  void Effect(engine::Color color, int index);
  // The burst of a cleared cell, 0.1 x |delta| s from now. i, j and isReset change nothing.
  void EatEffect(int idSprite, int delta, int i, int j, bool isReset);
  // Clear preview: empty-grid face, a crack in colour idSprite, the token on (i, j) shakes.
  void ChangeSprite(int idSprite, int i, int j);
  // Withdraws the clear preview of (i, j).
  void ResetSprite(int i, int j);
  // Game-over look: a block under the cell, then after delta s the face fades out in 1 to 6 s.
  void Clear(float delta);
  void SetSpriteMask(bool isActive, float time);
};
