/*
 * Builds and sends requests to the leaderboard server and keeps the login in the engine's
 * preferences. There is no login state in memory: Registered, Post and Register all go to the
 * stored token, so a change made by one user of the account is seen by the others at their next
 * call. Register is Post and Send combined with a check of the reply, and Forget undoes what it
 * stored.
 */
#include "platform/services/LeaderboardAccount.h"

#include "platform/engine/Application.h"
#include "platform/engine/EnginePrefs.h"
#include "platform/engine/Json.h"
#include "platform/services/BuildSettings.h"

namespace services::LeaderboardAccount {

namespace {
constexpr long kCreated = 201;
}

// An address set at run time wins over the build setting, and it is looked up afresh on each call.
std::string Address() { return serverAddress.empty() ? BuildSettings::Current().leaderboardServer : serverAddress; }

bool Registered() { return !engine::PlayerPrefs::GetString(KEY_TOKEN).empty(); }

engine::HttpRequest Post(const std::string& path, const std::string& jsonBody) {
  engine::HttpRequest request{Address() + path, timeoutSeconds};
  request.method = "POST";
  request.body = jsonBody;
  request.headers = {{"Content-Type", "application/json"}};
  const std::string token = engine::PlayerPrefs::GetString(KEY_TOKEN);
  // Without a token the header is left out, which is how a first registration goes out.
  if (!token.empty()) request.headers.emplace_back("Authorization", "Bearer " + token);
  return request;
}

void Send(const engine::HttpRequest& request, std::function<void(const engine::HttpResponse&)> onDone,
          engine::Ref<engine::Object> owner) {
  if (Address().empty()) {
    // Here the callback runs inside the call, before Send returns, so callers must have their
    // state ready beforehand. Status 0 and a filled error make it read as a failed request.
    onDone(engine::HttpResponse{0, {}, "no leaderboard server configured"});
    return;
  }
  engine::Http::Send(request, std::move(onDone), owner);
}

void Register(const std::string& name, std::function<void(bool)> done, engine::Ref<engine::Object> owner) {
  engine::Json body{{"name", name}, {"device", engine::SystemInfo::deviceUniqueIdentifier()}};
  Send(Post("/v1/players", engine::JsonRecord::ToCompact(body)), [name, done](const engine::HttpResponse& response) {
    engine::Json reply = engine::Json::parse(response.body, nullptr, false);
    // The order matters: the reply must be an object before "token" is looked up, and a string
    // before it is read as one. An empty token is refused because Registered would treat it as
    // none.
    const bool good = response.error.empty() && response.status == kCreated && reply.is_object() &&
                      reply["token"].is_string() && !reply["token"].get<std::string>().empty();
    if (good) {
      // Token and name are stored together and only on success, so a failed attempt leaves an
      // earlier login in place.
      engine::PlayerPrefs::SetString(KEY_TOKEN, reply["token"].get<std::string>());
      engine::PlayerPrefs::SetString(KEY_SERVER_NAME, name);
      engine::PlayerPrefs::Save();
    }
    done(good);
  }, owner);
}

void Forget() {
  engine::PlayerPrefs::DeleteKey(KEY_TOKEN);
  engine::PlayerPrefs::DeleteKey(KEY_SERVER_NAME);
  engine::PlayerPrefs::Save();
}

}  // namespace services::LeaderboardAccount
