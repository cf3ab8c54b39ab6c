#pragma once
// Opens the store a --store argument names: "sqlite:PATH" or "redis://HOST:PORT", or
// "redis://HOST:PORT,HOST:PORT..." for boards spread over several Redis servers.

#include <memory>
#include <string>
#include <vector>

#include "server/src/BoardStore.h"

namespace leaderboard {

// Throws StoreUnavailable when the store cannot be opened, std::invalid_argument for a location of no known kind.
std::unique_ptr<BoardStore> OpenStore(const std::string& location, const std::vector<std::string>& globalBoards);

}  // namespace leaderboard
