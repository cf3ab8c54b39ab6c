#pragma once
// The two music loops: the calm background of menu and play, and the tense one that plays
// while the second-chance offer waits for an answer. Both loop seamlessly.

#include "tools/synth/AudioFormat.h"

namespace synth::music {

Signal Background();
Signal SecondChance();

}  // namespace synth::music
