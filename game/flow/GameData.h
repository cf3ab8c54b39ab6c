#pragma once
// The saved-game record, also the format of the tutorial steps: the score, the bomb step
// counter, the countdown's seconds left, the occupied cells and the offered pieces. Its JSON
// form keeps the members in declared order, is written pretty-printed, and reads a missing
// member as 0 or an empty list; members with other names are ignored.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Json.h"

struct GameData {
  // One occupied board cell.
  struct CellData {
    std::int32_t i = 0;
    std::int32_t j = 0;
    std::int32_t idSprite = 0;
    std::int32_t status = 0;
    std::int32_t count = 0;    // bomb variant: the bomb's count
    std::int32_t addTime = 0;  // timed variant: the time token's seconds

    CellData() = default;
    CellData(std::int32_t i_, std::int32_t j_, std::int32_t idSprite_, std::int32_t status_, std::int32_t count_,
             std::int32_t addTime_)
        : i(i_), j(j_), idSprite(idSprite_), status(status_), count(count_), addTime(addTime_) {}
  };

  // One offered piece.
  struct BlockData {
    std::int32_t id = 0;
    std::int32_t idPosInBot = 0;
    std::int32_t idTypeJewel = 0;

    BlockData() = default;
    BlockData(std::int32_t id_, std::int32_t idPosInBot_, std::int32_t idTypeJewel_)
        : id(id_), idPosInBot(idPosInBot_), idTypeJewel(idTypeJewel_) {}
  };

  std::int32_t score = 0;
  std::int32_t countStep = 0;
  float countTimeLeft = 0;
  std::vector<CellData> cells;
  std::vector<BlockData> blocks;

  engine::Json ToJson() const;
  // Pretty-printed JSON text.
  std::string ToJsonText() const;
  static GameData FromJson(const engine::Json& json);
  // Text that is not JSON reads as an empty record.
  static GameData FromJsonText(const std::string& text);
  // The record, or nothing when the text is not a JSON object: a saved game that cannot be
  // read must not pass for an empty one.
  static std::optional<GameData> Parse(const std::string& text);
};
