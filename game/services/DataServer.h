#pragma once
// The client of the game's leaderboard server. Request(2) opens the panel and fetches the
// current variant's board in the background; any other action only fetches, to take over a
// higher best from the server. A request submits the variant's stored best and reads back the
// player's rank and the leading players. The device registers itself on its first request
// (the login is the account's, shared with the global board); a name changed in the game
// reaches the server before the next board is read. There is one client for the whole run,
// in instance; it survives scene changes and a second copy destroys itself.

#include <functional>
#include <string>

#include "platform/engine/GameObject.h"

class DataServer : public engine::Component {
 public:
  static inline DataServer* instance = nullptr;
  // The last reply body received.
  std::string text;

  void Awake() override;
  void OnDestroy() override;

  void Request(int idAction);
  void RequestSuccess(const std::string& text, int idAction);

 private:
  using Step = std::function<void()>;
  // Each step runs the next when its answer is good, or fails the request.
  void EnsurePlayer(int idAction, const Step& next);
  void EnsureName(int idAction, bool mayRetry, const Step& next);
  void Submit(int idAction, bool mayRetry);
  // An unknown token (the server lost its data, or another server): forget it and start over.
  void StartOver(int idAction);
  void Fail(int idAction);
};
