#include "game/board/VariantRules.h"

#include "game/board/Data.h"

const VariantRules& VariantRules::Of(std::int32_t idTypeGame) {
  static constexpr VariantRules kClassic{false, false, 0, false};
  static constexpr VariantRules kTimed{false, true, 1, true};
  static constexpr VariantRules kBomb{true, false, 2, true};
  switch (idTypeGame) {
    case 8:
    case 10: return kClassic;
    case 9: return kTimed;
    default: return kBomb;
  }
}

const VariantRules& VariantRules::Current() { return Of(Data::idTypeGame); }
