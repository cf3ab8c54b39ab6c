/*
 * Runs a leaderboard request as a chain of asynchronous steps: register the device, send the
 * player's name if the server has another one, submit the stored best, then use the reply. Each
 * step gets the next one as a function and runs it once its own work is done or not needed. An
 * unknown token restarts the chain one time; other failures end in Fail. The action id travels
 * along the chain because it decides whether the panel is opened, filled or left alone.
 */
#include "game/services/DataServer.h"

#include "game/board/Data.h"
#include "game/flow/Manager.h"
#include "game/services/LeaderBoard.h"
#include "game/services/LeaderBoardData.h"
#include "game/services/ServiceSeams.h"
#include "game/storage/PlayerPrefs.h"
#include "platform/engine/EnginePrefs.h"
#include "platform/engine/Json.h"
#include "platform/engine/SingleInstance.h"
#include "platform/services/LeaderboardAccount.h"

namespace {

namespace Account = services::LeaderboardAccount;

constexpr int kShowLeaderboard = 2;
constexpr long kOk = 200;
constexpr long kUnknownToken = 401;

std::string PlayerName() { return engine::PlayerPrefs::GetString(Data::KEY_NAME_PLAYER, Data::namePlayer); }

// Asked when an answer arrives, not when the request starts: the player may have closed the panel,
// or the scene may have changed, in between.
bool PanelWaitsForData(int idAction) {
  return idAction == kShowLeaderboard && LeaderBoard::instance != nullptr && LeaderBoard::instance->isOpen();
}

}  // namespace

void DataServer::Awake() {
  if (!engine::ClaimInstance(instance, this)) return;
  engine::GameObject::DontDestroyOnLoad(gameObject());
  ServiceSeams::Current().dataServer.Request.Fill([this](int idAction) { Request(idAction); }, this);
}

void DataServer::OnDestroy() { engine::ReleaseInstance(instance, this); }

void DataServer::Request(int idAction) {
  // Opened before the first network step, so the loading indicator covers the whole wait.
  if (idAction == kShowLeaderboard && LeaderBoard::instance != nullptr) LeaderBoard::instance->Show();
  EnsurePlayer(idAction, [this, idAction] { EnsureName(idAction, true, [this, idAction] { Submit(idAction, true); }); });
}

void DataServer::EnsurePlayer(int idAction, const Step& next) {
  // A registered device goes on at once, inside this call, without a callback.
  if (Account::Registered()) return next();
  engine::Ref<DataServer> self(this);
  Account::Register(PlayerName(), [self, idAction, next](bool registered) {
    if (!self) return;
    if (registered) return next();
    self->Fail(idAction);
  }, this);
}

void DataServer::EnsureName(int idAction, bool mayRetry, const Step& next) {
  const std::string name = PlayerName();
  // KEY_SERVER_NAME holds the name the server last accepted, so an unchanged name costs no
  // request. It is written only after a 200, so a name that failed to arrive is sent again with
  // the next request.
  if (engine::PlayerPrefs::GetString(Account::KEY_SERVER_NAME) == name) return next();
  Account::Send(Account::Post("/v1/player/name", engine::JsonRecord::ToCompact(engine::Json{{"name", name}})),
       [this, idAction, mayRetry, name, next](const engine::HttpResponse& response) {
         if (response.error.empty() && response.status == kOk) {
           engine::PlayerPrefs::SetString(Account::KEY_SERVER_NAME, name);
           engine::PlayerPrefs::Save();
           return next();
         }
         if (response.status == kUnknownToken && mayRetry) return StartOver(idAction);
         Fail(idAction);
       },
       this);
}

void DataServer::Submit(int idAction, bool mayRetry) {
  // Read right before sending: the best may have changed while an earlier step ran.
  const int best = Utilities::PlayerPrefs::GetInt(Data::KEY_BEST_SCORE, 0);
  const int rowsAbove = LeaderBoard::instance != nullptr ? LeaderBoard::instance->RowsAbovePlayer() : 0;
  // A negative best is sent as 0, and without a panel no leading rows are asked for.
  engine::Json body{{"score", best < 0 ? 0 : best}, {"leaders", rowsAbove}};
  const std::string path = "/v1/boards/" + std::to_string(Data::idTypeGame) + "/scores";
  Account::Send(Account::Post(path, engine::JsonRecord::ToCompact(body)), [this, idAction, mayRetry](const engine::HttpResponse& response) {
    // Tested before the general failure below, which a 401 would also match.
    if (response.status == kUnknownToken && mayRetry) return StartOver(idAction);
    if (!response.error.empty() || response.status != kOk) return Fail(idAction);
    RequestSuccess(response.body, idAction);
  }, this);
}

void DataServer::StartOver(int idAction) {
  Account::Forget();
  // Both later steps get false, so a second 401 ends in Fail instead of restarting for ever.
  EnsurePlayer(idAction, [this, idAction] { EnsureName(idAction, false, [this, idAction] { Submit(idAction, false); }); });
}

void DataServer::Fail(int idAction) {
  // A fetch in the background, or one whose panel was closed, fails without showing anything. The
  // check also guarantees that LeaderBoard::instance is not null below.
  if (!PanelWaitsForData(idAction)) return;
  LeaderBoard::instance->SetActiveLoading(false);
  LeaderBoard::instance->SetActiveNoti(true);
}

void DataServer::RequestSuccess(const std::string& replyText, int idAction) {
  text = replyText;
  std::optional<LeaderBoardData> data = LeaderBoardData::Parse(replyText);
  if (!data) return Fail(idAction);
  // Only a higher score is taken over: with 500 stored, a reply of 800 is stored, while one of 300
  // changes nothing.
  if (data->score > Utilities::PlayerPrefs::GetInt(Data::KEY_BEST_SCORE, 0)) {
    if (Manager::instance != nullptr) Manager::instance->SynchronizedBestScore(data->score);
    Utilities::PlayerPrefs::SetInt(Data::KEY_BEST_SCORE, data->score);
    Utilities::PlayerPrefs::Flush();
  }
  if (PanelWaitsForData(idAction))
    LeaderBoard::instance->SetData(data->pre_player, data->score, data->current_position, data->avt);
}
