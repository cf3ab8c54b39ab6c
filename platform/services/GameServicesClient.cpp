/*
 * Runs the sign-in dialog and sends scores to the leaderboard server through LeaderboardAccount,
 * which holds the login. Authenticate stores the name and the callback and opens the dialog; its
 * buttons lead to Join or Decline, and both end in Finish, which answers the stored callback.
 * Being signed in takes two stored facts, the joined flag written here and the account's token, so
 * losing either one means the player has to sign in again.
 */
#include "platform/services/GameServicesClient.h"

#include "platform/engine/Debug.h"
#include "platform/engine/EnginePrefs.h"
#include "platform/engine/Json.h"
#include "platform/services/CallLog.h"
#include "platform/services/LeaderboardAccount.h"
#include "platform/services/Overlay.h"
#include "platform/services/Palette.h"
#include "platform/services/Services.h"

namespace services {

namespace {
using overlay::Centred;
using palette::kGold;
using palette::kSoft;
constexpr const char* kPanel = "SignIn";
constexpr long kOk = 200;
constexpr long kUnknownToken = 401;

// Shared by the board's page and its score address: board "main" gives "/v1/global/main", to which
// ReportScore adds "/scores".
std::string BoardPath(const std::string& board) { return "/v1/global/" + board; }
}  // namespace

void GameServicesClient::Initialize(const Configuration& configuration) {
  CallLog::Current().Add(engine::Json{{"call", "InitializeGameServices"}, {"savedGames", configuration.savedGames}});
}

void GameServicesClient::SetDebugLog(bool enabled) { debugLog_ = enabled; }

void GameServicesClient::Activate() {
  CallLog::Current().Add(engine::Json{{"call", "ActivateGameServices"}});
  active_ = true;
}

void GameServicesClient::Say(const std::string& line) const {
  if (debugLog_) engine::Debug::Log("game services: " + line);
}

// The flag alone is not enough: after Forget has dropped the token the flag is still 1, yet the
// player counts as signed out.
bool GameServicesClient::IsAuthenticated() const {
  return engine::PlayerPrefs::GetInt(kKeyJoined) == 1 && LeaderboardAccount::Registered();
}

void GameServicesClient::Authenticate(const std::string& playerName, std::function<void(bool)> done) {
  CallLog::Current().Add(engine::Json{{"call", "Authenticate"}});
  if (dialogShown()) {
    done(false);  // one sign-in at a time; the open dialog answers the first
    return;
  }
  // Kept in members because the answer comes from a button press after this call has returned.
  joiningName_ = playerName;
  signInDone_ = std::move(done);
  engine::GameObject* dialog = overlay::AddPanel(overlay::Root(), kPanel);
  dialog_ = dialog;
  overlay::MakeModal(dialog, [this] { Decline(); });
  overlay::AddBackdrop(dialog->transform(), 0.7f);
  engine::Transform* panel = overlay::AddImage(dialog->transform(), "Panel", "rating_dialog", Centred({0, 0}, {880, 760}))->transform();
  overlay::AddText(panel, "Title", "Global leaderboard", Centred({0, 250}, {800, 80}), 60, kGold, "title");
  overlay::AddWrappedText(panel, "Text", "Join as " + playerName + "? Your best score will be listed for everyone to see.",
                          Centred({0, 110}, {720, 50}), 42, kSoft);
  overlay::AddButton(panel, kPanel, "Join", "button_green", "Join", Centred({0, -120}, {460, 140}), [this] { Join(); });
  overlay::AddButton(panel, kPanel, "NotNow", "button_blue", "Not now", Centred({0, -280}, {360, 110}),
                     [this] { Decline(); });
}

// A token already held is reused, so Finish runs at once; otherwise it waits for the server's
// answer to Register. The dialog is gone in either case before the outcome is known.
void GameServicesClient::Join() {
  if (!dialogShown()) return;
  CloseDialog();
  if (LeaderboardAccount::Registered()) return Finish(true);
  LeaderboardAccount::Register(joiningName_, [this](bool registered) { Finish(registered); }, nullptr);
}

void GameServicesClient::Decline() {
  if (!dialogShown()) return;
  CloseDialog();
  Say("the player chose not to join");
  Finish(false);
}

// Only a successful join is stored. A refusal or a failed registration leaves the flag as it was,
// so IsAuthenticated does not change.
void GameServicesClient::Finish(bool joined) {
  if (joined) {
    engine::PlayerPrefs::SetInt(kKeyJoined, 1);
    engine::PlayerPrefs::Save();
  }
  // The callback is moved out and the member cleared before the call, so a callback that starts a
  // new sign-in does not have its own callback wiped afterwards.
  auto done = std::move(signInDone_);
  signInDone_ = nullptr;
  if (done) done(joined);
}

void GameServicesClient::CloseDialog() {
  if (dialog_) engine::GameObject::Destroy(dialog_.get());
  // Cleared at once so that dialogShown turns false here, and a second press on a button finds
  // nothing to answer.
  dialog_ = nullptr;
}

void GameServicesClient::ReportScore(std::int64_t score, const std::string& board, std::function<void(bool)> done) {
  CallLog::Current().Add(engine::Json{{"call", "ReportScore"}, {"score", score}, {"board", board}});
  const engine::HttpRequest request =
      LeaderboardAccount::Post(BoardPath(board) + "/scores", engine::JsonRecord::ToCompact(engine::Json{{"score", score}}));
  LeaderboardAccount::Send(request, [this, done](const engine::HttpResponse& response) {
    // Parsing without exceptions turns a body that is not JSON into a value that is not an object,
    // which the next check rejects.
    engine::Json reply = engine::Json::parse(response.body, nullptr, false);
    // The object check must come before the lookup of "score", since a string key cannot be looked
    // up in an array or a number. Status 200 without a whole-number score still counts as not
    // taken.
    const bool taken = response.error.empty() && response.status == kOk && reply.is_object() && reply["score"].is_number_integer();
    // A server that lost the login asks for a new sign-in next time.
    if (response.status == kUnknownToken) LeaderboardAccount::Forget();
    Say(taken ? "the score was taken, rank " + reply["rank"].dump()
              : "the score was not taken (" + (response.error.empty() ? "status " + std::to_string(response.status) : response.error) + ")");
    done(taken);
  }, nullptr);
}

void GameServicesClient::ShowLeaderboardUI(const std::string& board) {
  Services::Current().pages().Open(LeaderboardAccount::Address() + BoardPath(board));
}

}  // namespace services
