#pragma once
// The public page of a global board: rank, name and score of the leading players, as plain
// HTML that reads well on a phone. Every name is escaped: players choose them.

#include <string>
#include <string_view>
#include <vector>

#include "server/src/BoardStore.h"

namespace leaderboard {

std::string EscapeHtml(std::string_view text);
std::string GlobalBoardPage(std::string_view boardId, const std::vector<RankedEntry>& leaders);

}  // namespace leaderboard
