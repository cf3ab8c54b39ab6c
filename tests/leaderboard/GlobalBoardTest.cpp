// The global board, reached from the leaderboard panel's Global button: the sign-in dialog,
// the report of the best ever set and the board's page, against the real server.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "game/board/Data.h"
#include "game/services/ServiceSeams.h"
#include "platform/engine/EnginePrefs.h"
#include "platform/services/CallLog.h"
#include "tests/leaderboard/OnlineSession.h"

namespace {

using engine::Json;
using leaderboardtest::LoopbackUrl;
using servertest::LeaderboardServer;
using servertest::StoreUnderTest;

// Presses the Global button in a simulated game and judges the outcome from outside: by the panels
// shown, the lines logged, the pages opened and the page the server renders. Boot must come first,
// since the other helpers read the session it creates; PressGlobal then opens the leaderboard
// panel and taps through to the global board. One fixture brings its own running server, while the
// plain one lets a test pick a dead address or kill the server between two visits.
constexpr float kOpeningSeconds = 3;
constexpr float kAnswerSeconds = 0.5f;
const std::string kBoardPath = "/v1/global/leaderboard_block_vantor_best";

class GlobalBoardTest : public leaderboardtest::OnlineSessionTest {
 protected:
  GlobalBoardTest() : OnlineSessionTest("vantor-global-board") {}

  // With nullopt the key stays unset, which is a different start from a stored best of 0. The
  // value goes through engine::PlayerPrefs, after the session is built and before the opening
  // wait.
  void Boot(const std::string& server, std::optional<int> bestScore) {
    sim::SimOptions options = Options(server);
    options.serverTimeoutSeconds = 5;
    session_ = std::make_unique<sim::SimSession>(options);
    if (bestScore) {
      engine::PlayerPrefs::SetInt("bestScore", *bestScore);
      engine::PlayerPrefs::Save();
    }
    session_->Wait(kOpeningSeconds);
  }

  // The Global button of the leaderboard panel.
  void PressGlobal() {
    // The panel has to be up before its button can be tapped, hence a wait between the request and
    // the tap as well as after it.
    ServiceSeams::Current().dataServer.Request(2);
    session_->Wait(kAnswerSeconds);
    ASSERT_TRUE(session_->TapButton("LeaderBoard/Global")) << State().dump();
    session_->Wait(kAnswerSeconds);
  }

  bool Asked() {
    // State builds a new report on every call, so the array is kept in a local: begin and end must
    // come from the same object.
    Json panels = State()["panels"];
    return std::find(panels.begin(), panels.end(), "SignIn") != panels.end();
  }

  // Compares whole messages over the session's log, so a line from an earlier visit still matches.
  // A true result means at least once, a false one means not at all so far.
  bool Logged(const std::string& line) {
    for (const auto& log : session_->platform().logs())
      if (log.message == line) return true;
    return false;
  }

  std::vector<std::string> OpenedPages() {
    std::vector<std::string> pages;
    for (const Json& entry : services::CallLog::Current().entries())
      if (entry["call"] == "OpenURL") pages.push_back(entry["url"]);
    return pages;
  }
};

// The session is dropped in TearDown, before any destructor runs, so the game is gone by the time
// the server member is destroyed.
class WithGlobalServer : public GlobalBoardTest, protected leaderboardtest::SqliteLeaderboard {
 protected:
  std::string Page() { return api_.Get(kBoardPath).text; }
};

TEST_F(WithGlobalServer, JoiningReportsTheStoredBestAndOpensTheBoardsPageAndIsAskedOnlyOnce) {
  Boot(Url(), std::nullopt);
  PressGlobal();
  ASSERT_TRUE(Asked());
  ASSERT_TRUE(session_->TapButton("SignIn/Join"));
  session_->Wait(kAnswerSeconds);
  EXPECT_TRUE(Logged("Sign-in succeeded"));
  EXPECT_TRUE(Logged("Update Score Success"));
  EXPECT_EQ(OpenedPages(), std::vector<std::string>{Url() + kBoardPath});
  // No new best was ever set: the report is 0, under the player's name.
  EXPECT_NE(Page().find("<td>" + Data::namePlayer + "</td><td class=\"score\">0</td>"), std::string::npos) << Page();

  // Raised between the visits, so a row of 5120 instead of 0 can only come from a second report.
  engine::PlayerPrefs::SetInt("bestScore", 5120);
  engine::PlayerPrefs::Save();
  session_->Key(engine::KeyCode::Escape);
  session_->Wait(kAnswerSeconds);
  PressGlobal();
  EXPECT_FALSE(Asked());
  // The call log keeps the first visit's page, so two visits make two entries.
  EXPECT_EQ(OpenedPages().size(), 2u);
  EXPECT_NE(Page().find("<td>" + Data::namePlayer + "</td><td class=\"score\">5120</td>"), std::string::npos) << Page();
}

TEST_F(WithGlobalServer, DecliningOrTheBackKeyReportsNothingAndTheNextVisitAsksAgain) {
  // A real best is stored, so the missing row at the end comes from the refusal and not from
  // having nothing to report.
  Boot(Url(), 900);
  PressGlobal();
  ASSERT_TRUE(session_->TapButton("SignIn/NotNow"));
  session_->Wait(kAnswerSeconds);
  EXPECT_TRUE(Logged("Sign-in failed"));
  EXPECT_FALSE(Asked());
  // NotNow closed the dialog alone; the panel under it has to be closed too before PressGlobal can
  // open it afresh.
  session_->Key(engine::KeyCode::Escape);
  session_->Wait(kAnswerSeconds);
  PressGlobal();
  ASSERT_TRUE(Asked());
  session_->Key(engine::KeyCode::Escape);  // closes the dialog, not the panel under it
  session_->Wait(kAnswerSeconds);
  EXPECT_FALSE(Asked());
  EXPECT_EQ(Data::idPopup, 3);
  EXPECT_FALSE(Logged("Update Score Success"));
  EXPECT_TRUE(OpenedPages().empty());
  EXPECT_EQ(Page().find(Data::namePlayer), std::string::npos);
}

TEST_F(GlobalBoardTest, AServerThatCannotBeReachedFailsTheSignInOrTheReportAndOpensNothing) {
  {
    Boot(LoopbackUrl(servertest::FreeLoopbackPort()), 700);
    ServiceSeams::Current().gameServices.ShowLeaderborad();  // the panel could only show its notice
    session_->Wait(kAnswerSeconds);
    // The dialog comes up even with no server listening; the failure shows only once Join is
    // tapped.
    ASSERT_TRUE(session_->TapButton("SignIn/Join")) << State().dump();
    session_->Wait(kAnswerSeconds);
    EXPECT_TRUE(Logged("Sign-in failed"));
    // A failed sign-in ends the attempt before any report, so the report's own failure line must
    // be absent too.
    EXPECT_FALSE(Logged("Update Score Fail"));
    EXPECT_TRUE(OpenedPages().empty());
    // Boot builds the new session before its assignment destroys the old one. Without this reset,
    // two sessions would briefly share the data folder.
    session_.reset();
  }
  // Joined while the server was up; it is gone when the score is reported.
  StoreUnderTest store("sqlite");
  auto server = std::make_unique<LeaderboardServer>(store.location(), servertest::NoRateLimits());
  Boot(LoopbackUrl(server->port()), 700);
  PressGlobal();
  ASSERT_TRUE(session_->TapButton("SignIn/Join"));
  session_->Wait(kAnswerSeconds);
  ASSERT_TRUE(Logged("Update Score Success"));
  server->Kill();
  session_->Key(engine::KeyCode::Escape);
  session_->Wait(kAnswerSeconds);
  ServiceSeams::Current().gameServices.ShowLeaderborad();
  session_->Wait(kAnswerSeconds);
  EXPECT_FALSE(Asked());
  EXPECT_TRUE(Logged("Update Score Fail"));
  // The one page is from the visit before the kill; the failed report adds none.
  EXPECT_EQ(OpenedPages().size(), 1u);
}

}  // namespace
