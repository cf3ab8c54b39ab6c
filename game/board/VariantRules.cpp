/*
 * Maps a variant number to one of four constant rule sets. The sets are static, so a returned
 * reference stays valid, but one from Current does not follow a later change of Data::idTypeGame.
 */
#include "game/board/VariantRules.h"

#include "game/board/Data.h"

const VariantRules& VariantRules::Of(std::int32_t idTypeGame) {
  static constexpr VariantRules kClassic{false, false, 0, false, 0};
  static constexpr VariantRules kLarge{false, false, 0, false, 1};
  static constexpr VariantRules kTimed{false, true, 1, true, 2};
  static constexpr VariantRules kBomb{true, false, 2, true, 3};
  switch (idTypeGame) {
    case 8: return kClassic;
    case 10: return kLarge;
    case 9: return kTimed;
    default: return kBomb;
  }
}

const VariantRules& VariantRules::Current() { return Of(Data::idTypeGame); }
