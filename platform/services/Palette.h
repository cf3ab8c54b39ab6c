#pragma once
// The house colours of the game's lettering, shared by the scenes' panels and the services' own
// cards and dialogs, so that a title or a best score is the same gold wherever it is drawn.

#include "platform/engine/Math.h"

namespace services::palette {

// #ffe066: titles, bests and the countdown bar.
inline constexpr engine::Color kGold{1.0f, 0.878f, 0.4f, 1};
// Body text on the dark cards and dialogs.
inline constexpr engine::Color kSoft{0.85f, 0.82f, 1.0f, 1};

}  // namespace services::palette
