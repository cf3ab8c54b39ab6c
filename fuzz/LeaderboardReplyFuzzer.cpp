// The game's side of the leaderboard server on whatever comes back: the input is a run of
// replies, each a status line and a body, answered in order to the requests the game makes
// (a board fetched for the open panel, then a score reported to the global board). A reply may
// be anything; what must hold is that the game neither breaks nor lowers the stored best.

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz/QuietLogs.h"
#include "fuzz/TemporaryFolder.h"
#include "game/board/Data.h"
#include "game/services/DataServer.h"
#include "game/services/HiScore.h"
#include "game/services/LeaderBoard.h"
#include "game/storage/PlayerPrefs.h"
#include "platform/engine/EnginePrefs.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/services/GameServicesClient.h"
#include "platform/services/LeaderboardAccount.h"
#include "platform/services/Services.h"

namespace {

constexpr std::string_view kReplySeparator = "\n@@\n";
constexpr int kStoredBest = 5000;
constexpr int kRowsAbovePlayer = 3;
constexpr int kFramesPerExchange = 12;

// Every request gets the next reply; once they run out, the network is down.
class ScriptedServer : public fuzz::QuietPlatform {
 public:
  std::deque<engine::HttpResponse> replies;

  std::shared_ptr<engine::HttpJob> HttpGet(const engine::HttpRequest&) override {
    auto job = std::make_shared<engine::HttpJob>();
    if (replies.empty()) {
      job->response.error = "no answer";
    } else {
      job->response = std::move(replies.front());
      replies.pop_front();
    }
    job->done.store(true);
    return job;
  }
};

// "200\n{...}": a status that is not a number is a transfer that failed.
engine::HttpResponse ReplyOf(std::string_view text) {
  engine::HttpResponse response;
  const size_t lineEnd = text.find('\n');
  const std::string status(text.substr(0, lineEnd));
  char* end = nullptr;
  const long code = std::strtol(status.c_str(), &end, 10);
  if (status.empty() || *end != '\0') response.error = "transfer failed";
  else response.status = code;
  if (lineEnd != std::string_view::npos) response.body = std::string(text.substr(lineEnd + 1));
  return response;
}

struct Game {
  // A best taken over is flushed to the preference file.
  fuzz::TemporaryFolder folder{"vantor-fuzz-reply"};
  ScriptedServer* server = nullptr;
  LeaderBoard* panel = nullptr;

  Game() {
    auto platform = std::make_unique<ScriptedServer>();
    server = platform.get();
    engine::WorldConfig config;
    config.persistentDataPath = folder.path().string();
    engine::World::Create(config, std::move(platform));
    services::LeaderboardAccount::serverAddress = "http://leaderboard.invalid";
    engine::World& world = engine::World::Current();
    world.CreateObject("DataServer", nullptr)->AddComponent<DataServer>();
    engine::GameObject* panelObject = world.CreateObject("LeaderBoard", nullptr);
    panel = panelObject->AddComponent<LeaderBoard>();
    for (int row = 0; row <= kRowsAbovePlayer; ++row) {
      engine::GameObject* rowObject = world.CreateObject("Row", panelObject->transform());
      auto* hiScore = rowObject->AddComponent<HiScore>();
      hiScore->txtStt = rowObject->AddComponent<engine::Text>();
      hiScore->txtName = world.CreateObject("Name", rowObject->transform())->AddComponent<engine::Text>();
      hiScore->txtScore = world.CreateObject("Score", rowObject->transform())->AddComponent<engine::Text>();
      panel->hiScores.push_back(hiScore);
    }
  }

  void Run(int frames) {
    for (int frame = 0; frame < frames; ++frame) engine::World::Current().Step(1.0f / 60);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Game game;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  game.server->replies.clear();
  for (size_t start = 0;;) {
    const size_t next = input.find(kReplySeparator, start);
    game.server->replies.push_back(ReplyOf(input.substr(start, next == std::string_view::npos ? next : next - start)));
    if (next == std::string_view::npos) break;
    start = next + kReplySeparator.size();
  }

  // A signed-in player whose name the server already has, so the first reply is the board's.
  engine::PlayerPrefs::SetString(services::LeaderboardAccount::KEY_TOKEN, std::string(64, 'a'));
  engine::PlayerPrefs::SetString(Data::KEY_NAME_PLAYER, "Ada");
  engine::PlayerPrefs::SetString(services::LeaderboardAccount::KEY_SERVER_NAME, "Ada");
  Utilities::PlayerPrefs::SetInt(Data::KEY_BEST_SCORE, kStoredBest);

  DataServer::instance->Request(2);
  game.Run(kFramesPerExchange);
  services::Services::Current().gameServices().ReportScore(kStoredBest, "fuzz", [](bool) {});
  game.Run(kFramesPerExchange);
  game.panel->Hide();
  game.Run(2);

  if (Utilities::PlayerPrefs::GetInt(Data::KEY_BEST_SCORE, 0) < kStoredBest) std::abort();
  return 0;
}
