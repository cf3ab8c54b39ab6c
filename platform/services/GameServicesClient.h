#pragma once
// The game-services client, on the game's own leaderboard server. Signing in asks the player,
// once, in a small dialog, whether to join the global board under their name; joining
// registers the device on the server unless the leaderboard panel already has, and the answer
// is kept in the engine's store, so a signed-in player is not asked again. A score is reported
// to a global board named by the build; that board's screen is its page on the server, opened
// in the browser. Every public call is recorded in the CallLog, and once the debug log is on
// the client says in the log what became of each call.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/GameObject.h"

namespace services {

class GameServicesClient {
 public:
  static constexpr const char* kKeyJoined = "gameServices.joined";

  struct Configuration {
    bool savedGames = false;  // asked for by the game; our server keeps no saved games yet
  };

  void Initialize(const Configuration& configuration);
  void SetDebugLog(bool enabled);
  // Makes this client the one the game's social calls go to.
  void Activate();
  bool active() const { return active_; }

  // Joined the global board and holds a login the server gave.
  bool IsAuthenticated() const;
  // Interactive sign-in: the dialog asks whether to join as `playerName`; done(joined).
  void Authenticate(const std::string& playerName, std::function<void(bool)> done);
  // done(true) once the server has taken the score for `board`.
  void ReportScore(std::int64_t score, const std::string& board, std::function<void(bool)> done);
  void ShowLeaderboardUI(const std::string& board);

  bool dialogShown() const { return dialog_ && dialog_->activeSelf(); }
  void Join();
  void Decline();

 private:
  void Say(const std::string& line) const;
  void CloseDialog();
  void Finish(bool joined);

  bool debugLog_ = false;
  bool active_ = false;
  std::string joiningName_;
  std::function<void(bool)> signInDone_;
  engine::Ref<engine::GameObject> dialog_;
};

}  // namespace services
