#pragma once
// The recipes of the game's sound effects, one function per clip, grouped by the part of the
// game they belong to. Each returns a mastered clip; the catalogue gives them their names.

#include "tools/synth/AudioFormat.h"

namespace synth::effects {

// Screen and panel motion.
Signal ButtonClick();
Signal PanelClose();
Signal BoardSlideIn();
Signal BoardSlideOut();

// Placing pieces and clearing lines.
Signal PiecePlaced();
Signal PieceRejected();
Signal LinesErased();

// Praise for several lines at once, from two lines up to five or more.
Signal PraiseGood();
Signal PraiseGreat();
Signal PraiseAmazing();
Signal PraiseExcellent();

// Bombs, rockets and time bonuses.
Signal BombArmed();
Signal BombExplodes();
Signal BombCleared();
Signal RocketLaunch();
Signal TimeBonusLeaves();

// The countdown of the timed game.
Signal CountdownTick();
Signal CountdownWarning();

// The end of a game.
Signal GameOver();
Signal ScoreCountTick();
Signal NewBest();

}  // namespace synth::effects
