#pragma once
// The reply to a board request (the player's best and rank, the leaders, the neighbours) as
// JSON text, written straight into a string: it answers nearly every request, and building a
// tree of JSON objects for it cost the server more than the store's own work.

#include <string>

#include "server/src/BoardStore.h"

namespace leaderboard {

std::string StandingReply(const Standing& standing);

}  // namespace leaderboard
