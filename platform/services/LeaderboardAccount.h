#pragma once
// The player's login on the game's leaderboard server, shared by the online leaderboard panel
// and the global board: where the server is, and the token the server gave this device when
// it registered. The token is kept in the engine's store, whose file only the user may read,
// and goes nowhere but into the Authorization header of requests to that server: it is never
// logged, shown or put in a request's address. Beside it the store keeps the name the server
// has, so that a name changed in the game is sent before the next board that shows it.

#include <functional>
#include <string>

#include "platform/engine/Http.h"
#include "platform/engine/Object.h"

namespace services::LeaderboardAccount {

inline const std::string KEY_TOKEN = "LeaderboardToken";
inline const std::string KEY_SERVER_NAME = "LeaderboardName";

// Given by an option or a tool ("http://host:port", no trailing slash); when empty the build
// setting "leaderboardServer" holds. With neither, every request fails as if offline.
inline std::string serverAddress;
inline float timeoutSeconds = 10;

std::string Address();
bool Registered();
// A POST of a JSON body to a path of the server, with the token when the device has one.
engine::HttpRequest Post(const std::string& path, const std::string& jsonBody);
// Sends a request to the server; with no server configured it fails at once, as offline.
void Send(const engine::HttpRequest& request, std::function<void(const engine::HttpResponse&)> onDone,
          engine::Ref<engine::Object> owner);
// Registers the device under `name` and keeps the token; done(false) when no good answer came.
void Register(const std::string& name, std::function<void(bool)> done, engine::Ref<engine::Object> owner);
// Forgets the login (the server no longer knows the token).
void Forget();

}  // namespace services::LeaderboardAccount
