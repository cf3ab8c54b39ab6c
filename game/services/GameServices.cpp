/*
 * Reports the best score and then opens the leaderboard screen, through a chain of callbacks.
 * ShowLeaderborad goes straight to reportScore when the player is signed in; otherwise it sets up
 * the client and signs in, and SignInCallback picks up at reportScore. A failure at any step is
 * only logged and ends the chain.
 */
#include "game/services/GameServices.h"

#include "game/board/Data.h"
#include "game/services/ServiceSeams.h"
#include "platform/engine/Debug.h"
#include "platform/engine/EnginePrefs.h"
#include "platform/engine/SingleInstance.h"
#include "platform/services/BuildSettings.h"
#include "platform/services/GameServicesClient.h"
#include "platform/services/Services.h"

namespace {
services::GameServicesClient& Client() { return services::Services::Current().gameServices(); }
}  // namespace

void GameServices::Awake() {
  if (!engine::ClaimInstance(instance, this)) return;
  engine::GameObject::DontDestroyOnLoad(gameObject());
  ServiceSeams::Current().gameServices.ShowLeaderborad.Fill([this] { ShowLeaderborad(); }, this);
}

void GameServices::OnDestroy() { engine::ReleaseInstance(instance, this); }

void GameServices::ShowLeaderborad() {
  if (Client().IsAuthenticated()) {
    reportScore();
    return;
  }
  // The client is set up before it is asked to sign in. After a failed sign-in the next call
  // repeats both steps.
  InitGp();
  SignIn();
}

void GameServices::InitGp() {
  services::GameServicesClient& client = Client();
  client.Initialize({.savedGames = true});
  client.SetDebugLog(true);
  client.Activate();
}

void GameServices::SignIn() {
  if (Client().IsAuthenticated()) return;
  // The answer may come after this component is gone; the Ref then turns the callback into a
  // no-op.
  engine::Ref<GameServices> self(this);
  Client().Authenticate(engine::PlayerPrefs::GetString(Data::KEY_NAME_PLAYER, Data::namePlayer), [self](bool success) {
    if (self) self->SignInCallback(success);
  });
}

void GameServices::SignInCallback(bool success) {
  if (!success) {
    engine::Debug::Log("Sign-in failed");
    return;
  }
  engine::Debug::Log("Sign-in succeeded");
  if (Client().IsAuthenticated()) {
    reportScore();
  } else {
    engine::Debug::Log("Cannot show leaderboard: not authenticated");
  }
}

void GameServices::reportScore() {
  const std::int64_t best = engine::PlayerPrefs::GetInt(Data::KEY_LAST_NEW_BEST, 0);
  const std::string board = services::BuildSettings::Current().leaderboardId;
  // The callback captures the board id by value and not this, so it does not depend on the
  // component's lifetime. The screen opens only after the report has succeeded.
  Client().ReportScore(best, board, [board](bool success) {
    if (!success) {
      engine::Debug::Log("Update Score Fail");
      return;
    }
    engine::Debug::Log("Update Score Success");
    Client().ShowLeaderboardUI(board);
  });
}
