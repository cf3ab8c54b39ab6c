#pragma once
// Every clip the game loads from its "Sounds" folder: the effects under the names the game
// plays them by, and the two music loops. The name is also the file name, without ".wav".

#include <string_view>
#include <vector>

#include "tools/synth/AudioFormat.h"

namespace synth {

struct ClipRecipe {
  std::string_view name;
  Signal (*render)();
};

const std::vector<ClipRecipe>& Catalogue();

}  // namespace synth
