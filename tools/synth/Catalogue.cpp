/*
 * Pairs each clip name with the function that renders it, in one table that callers walk through;
 * no sound is made until a caller invokes an entry's render pointer.
 */
#include "tools/synth/Catalogue.h"

#include "tools/synth/Effects.h"
#include "tools/synth/Music.h"

namespace synth {

const std::vector<ClipRecipe>& Catalogue() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. The names are views of string literals, which live as long; a name from a temporary
  // string would dangle.
  static const std::vector<ClipRecipe> recipes = {
      {"btn", effects::ButtonClick},
      {"dialog", effects::PanelClose},
      {"Down", effects::BoardSlideIn},
      {"Up", effects::BoardSlideOut},
      {"move", effects::PiecePlaced},
      {"move_bad", effects::PieceRejected},
      {"erase", effects::LinesErased},
      {"sound_good", effects::PraiseGood},
      {"sound_great", effects::PraiseGreat},
      {"sound_amazing", effects::PraiseAmazing},
      {"sound_exilent", effects::PraiseExcellent},
      {"boomActive", effects::BombArmed},
      {"boomBreak", effects::BombExplodes},
      {"boomEat", effects::BombCleared},
      {"RocketsFlight", effects::RocketLaunch},
      {"appear", effects::TimeBonusLeaves},
      {"ReliveCountdown", effects::CountdownTick},
      {"Countdown", effects::CountdownWarning},
      {"over", effects::GameOver},
      {"score", effects::ScoreCountTick},
      {"newbest", effects::NewBest},
      {"music_bg", music::Background},
      {"music_save", music::SecondChance},
  };
  return recipes;
}

}  // namespace synth
