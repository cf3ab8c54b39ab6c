// The online leaderboard panel of the play scene, driven as vantor-sim drives it (named
// buttons tapped through the touch path, typed text, the back key) against the real server
// on a loopback port, and against stand-ins that fail the way networks and servers do.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <thread>

#include "game/board/Data.h"
#include "game/flow/Manager.h"
#include "game/services/DataServer.h"
#include "game/services/ServiceSeams.h"
#include "game/storage/PlayerPrefs.h"
#include "platform/engine/EnginePrefs.h"
#include "tests/leaderboard/OnlineSession.h"

namespace {

using engine::Json;
using leaderboardtest::LoopbackUrl;

// Opens the leaderboard panel in a simulated game and compares what it shows with what the server
// holds and what the game stores. Boot starts a session with a chosen local best, OpenPanel sends
// the request and waits for the reply, and Board reads the panel's state from the session's
// report. One group of tests runs against the real server with seeded players; the last one swaps
// in servers that refuse, hang, send garbage or are absent, and expects a notice with the stored
// best untouched.
constexpr float kOpeningSeconds = 3;
constexpr float kPulseSeconds = 0.5f;  // the panel pulse (0.4 s) and a little more
constexpr int kShowLeaderboard = 2;

class LeaderBoardPanelTest : public leaderboardtest::OnlineSessionTest {
 protected:
  LeaderBoardPanelTest() : OnlineSessionTest("vantor-leaderboard-panel") {}

  void Boot(const std::string& server, int localBest = 0, float timeoutSeconds = 5, int variant = 8) {
    sim::SimOptions options = Options(server);
    options.variant = variant;
    options.serverTimeoutSeconds = timeoutSeconds;
    // The count of openings is static and outlives a session, so openings from an earlier test
    // would shift the one that offers an interstitial.
    Data::countView = 0;
    session_ = std::make_unique<sim::SimSession>(options);
    Utilities::PlayerPrefs::SetInt(Data::KEY_BEST_SCORE, localBest);
    Utilities::PlayerPrefs::Flush();
    session_->Wait(kOpeningSeconds);
    CountInterstitials();
  }

  // What the settings panel's rank button does.
  void OpenPanel() {
    ServiceSeams::Current().dataServer.Request(kShowLeaderboard);
    session_->Wait(kPulseSeconds);
  }

  // Puts a counter behind the ad call. Boot does this after the opening wait, and it does not set
  // the counter back.
  void CountInterstitials() {
    ServiceSeams::Current().adMobController.ShowInterstitial.Fill([this] { ++interstitials_; });
  }

  // Null while the panel is closed, which is how the tests tell closed from open but empty.
  Json Board() { return State()["leaderboard"]; }
  // The token of this device's own account; submitting with it acts as the same player on another
  // device.
  static std::string Token() { return engine::PlayerPrefs::GetString(services::LeaderboardAccount::KEY_TOKEN); }

  static std::vector<std::string> RowNames(const Json& board) {
    std::vector<std::string> names;
    for (const Json& row : board["rows"]) names.push_back(row["name"]);
    return names;
  }

  int interstitials_ = 0;
};

// The real server on SQLite in a temporary folder, with players already on the board.
class WithServer : public LeaderBoardPanelTest, protected leaderboardtest::SqliteLeaderboard {
 protected:
  // Each name is registered as a new player and its score is sent with the token that registration
  // returned.
  void Seed(int variant, const std::vector<std::pair<std::string, int>>& players) {
    for (const auto& [name, score] : players) ASSERT_EQ(api_.Submit(api_.Register(name), variant, score).status, 200);
  }
};

TEST_F(WithServer, ThePanelShowsTheLeadersInOrderAndThePlayersOwnRankNameAndScore) {
  // Seeded out of order, so the order shown has to come from the scores. The player's 2000 falls
  // between 3000 and 1000, which makes rank 3.
  Seed(8, {{"Cleo", 3000}, {"Bram", 5000}, {"Dana", 1000}});
  Boot(Url(), 2000);
  OpenPanel();
  Json board = Board();
  ASSERT_TRUE(board.is_object()) << State().dump();
  EXPECT_FALSE(board["loading"]);
  EXPECT_FALSE(board["notice"]);
  // The leaders are the board's top, the player among them where they rank.
  EXPECT_EQ(RowNames(board), (std::vector<std::string>{"Bram", "Cleo", Data::namePlayer, "Dana"}));
  EXPECT_EQ(board["rows"][0]["score"], 5000);
  EXPECT_EQ(board["player"], (Json{{"rank", 3}, {"name", Data::namePlayer}, {"score", 2000}}));
  EXPECT_EQ(Data::idPopup, 3);
  // The device registered on its own, under the name the game gave it.
  EXPECT_EQ(Token().size(), 64u);
  // Reader registers but submits no score, so it takes no row and the player stays third, at index
  // 2.
  EXPECT_EQ(api_.Get("/v1/boards/8?leaders=10", api_.Register("Reader")).body["pre_player"][2]["player_name"],
            Data::namePlayer);
}

// A fresh start opens the menu with no variant chosen yet; the panel's title is then the
// classic board's, and so are the board asked for and the best it carries.
TEST_F(WithServer, TheMenusBoardBeforeAnyGameIsTheClassicOneWithItsBest) {
  // Both boards are seeded so that the rows reveal which one was asked for: Tess would appear only
  // from board 10.
  Seed(8, {{"Bram", 5000}});
  Seed(10, {{"Tess", 100}});
  sim::SimOptions options = Options(Url());
  options.fromMenu = true;
  Data::idTypeGame = 0;
  session_ = std::make_unique<sim::SimSession>(options);
  // The two bests lead to different ranks. 2000 puts the player second, behind Bram's 5000, while
  // 7000 sent by mistake would put them first.
  Utilities::PlayerPrefs::SetInt("BEST0808", 2000);
  Utilities::PlayerPrefs::SetInt("BEST", 7000);
  Utilities::PlayerPrefs::Flush();
  session_->Wait(kOpeningSeconds);
  ASSERT_TRUE(session_->TapButton("Menu/Leaderboard"));
  session_->Wait(kPulseSeconds);
  Json board = Board();
  ASSERT_TRUE(board.is_object()) << State().dump();
  EXPECT_FALSE(board["notice"]);
  EXPECT_EQ(RowNames(board), (std::vector<std::string>{"Bram", Data::namePlayer}));
  EXPECT_EQ(board["player"], (Json{{"rank", 2}, {"name", Data::namePlayer}, {"score", 2000}}));
  EXPECT_EQ(Utilities::PlayerPrefs::GetInt("BEST", 0), 7000) << "the large board's best is left alone";
}

TEST_F(WithServer, RowsFillUpToTheRowsAboveThePlayerAndNoFurther) {
  struct Case {
    int others;
    std::vector<std::string> rows;
  };
  // The player's score of 10 is below all the others. With eight others the player ranks ninth and
  // the list stops after six rows, at Pl3; with two, the player is third and fits in.
  const Case cases[] = {
      {8, {"Pl8", "Pl7", "Pl6", "Pl5", "Pl4", "Pl3"}},
      {2, {"Pl2", "Pl1", "(player)"}},
  };
  // Each case gets a variant of its own, because the server lives through the loop and the first
  // case's players would still be on its board.
  int variant = 8;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.others);
    std::vector<std::pair<std::string, int>> players;
    for (int i = 1; i <= c.others; ++i) players.emplace_back("Pl" + std::to_string(i), 100 * i);
    Seed(variant, players);
    Boot(Url(), 10, 5, variant);
    OpenPanel();
    // The player's name is filled in only after Boot, since the game gives it.
    std::vector<std::string> expected = c.rows;
    for (std::string& name : expected)
      if (name == "(player)") name = Data::namePlayer;
    EXPECT_EQ(RowNames(Board()), expected);
    EXPECT_EQ(Board()["player"]["rank"], c.others + 1);
    session_.reset();
    ++variant;
  }
}

TEST_F(WithServer, AHigherServerBestIsTakenOverIntoTheStoreAndTheRunningGameALowerOneChangesNothing) {
  Boot(Url(), 300);
  OpenPanel();
  ASSERT_EQ(Board()["player"]["score"], 300);
  // The same player reached more on another device.
  ASSERT_EQ(api_.Submit(Token(), 8, 4321).status, 200);
  session_->Key(engine::KeyCode::Escape);
  session_->Wait(kPulseSeconds);
  OpenPanel();
  EXPECT_EQ(Board()["player"]["score"], 4321);
  EXPECT_EQ(Manager::instance->bestScore, 4321);
  EXPECT_EQ(State()["bestScore"], 4321);
  Utilities::PlayerPrefs::Configure({});  // what is on disk, not only in memory
  EXPECT_EQ(Utilities::PlayerPrefs::GetInt(Data::KEY_BEST_SCORE, 0), 4321);

  // A local best above the server's stays as it is, and the server learns it.
  Utilities::PlayerPrefs::SetInt(Data::KEY_BEST_SCORE, 9000);
  Utilities::PlayerPrefs::Flush();
  // Only the store was raised to 9000, so the running game still holds its earlier best. The
  // server's answer must leave that value alone as well.
  const int runningBest = Manager::instance->bestScore;
  session_->Key(engine::KeyCode::Escape);
  session_->Wait(kPulseSeconds);
  OpenPanel();
  EXPECT_EQ(Board()["player"]["score"], 9000);
  EXPECT_EQ(Utilities::PlayerPrefs::GetInt(Data::KEY_BEST_SCORE, 0), 9000);
  EXPECT_EQ(Manager::instance->bestScore, runningBest);
}

TEST_F(WithServer, AnyOtherActionOnlyTakesOverTheServersBestAndLeavesThePanelClosed) {
  // This first visit registers the device; without it there would be no token to submit with
  // below.
  Boot(Url(), 100);
  OpenPanel();
  session_->Key(engine::KeyCode::Escape);
  session_->Wait(kPulseSeconds);
  ASSERT_EQ(api_.Submit(Token(), 8, 2500).status, 200);
  // An action other than opening must not count towards the interstitial either.
  const int openings = Data::countView;
  ServiceSeams::Current().dataServer.Request(1);
  session_->Wait(kPulseSeconds);
  EXPECT_TRUE(Board().is_null());
  EXPECT_EQ(Data::countView, openings);
  EXPECT_EQ(Utilities::PlayerPrefs::GetInt(Data::KEY_BEST_SCORE, 0), 2500);
  EXPECT_EQ(Manager::instance->bestScore, 2500);
}

TEST_F(WithServer, ANameOfTwoCharactersCannotBeConfirmedThreeCanAndTheNextRequestCarriesIt) {
  // Other's 50 is below the player's 70, so the renamed player is expected in the first row, here
  // and on the server.
  Seed(8, {{"Other", 50}});
  Boot(Url(), 70);
  OpenPanel();
  ASSERT_TRUE(session_->TapButton("LeaderBoard/Rename"));
  EXPECT_TRUE(Board()["rename"]);
  EXPECT_EQ(Data::idPopup, 5);
  // The back key closes the dialog and leaves the panel.
  session_->Key(engine::KeyCode::Escape);
  EXPECT_FALSE(Board()["rename"]);
  EXPECT_EQ(Data::idPopup, 3);
  ASSERT_TRUE(session_->TapButton("LeaderBoard/Rename"));
  ASSERT_TRUE(session_->Type("ab"));
  // A false result means the button could not be tapped, which is how the too short name shows
  // itself.
  EXPECT_FALSE(session_->TapButton("LeaderBoard/OK"));
  // Typing replaces the field's text and does not append to it: the name ends up as Abe, not
  // abAbe.
  ASSERT_TRUE(session_->Type("Abe"));
  ASSERT_TRUE(session_->TapButton("LeaderBoard/OK"));
  session_->Wait(kPulseSeconds);
  Json board = Board();
  EXPECT_FALSE(board["rename"]);
  EXPECT_EQ(board["player"]["name"], "Abe");
  EXPECT_EQ(RowNames(board), (std::vector<std::string>{"Abe", "Other"}));
  EXPECT_EQ(engine::PlayerPrefs::GetString(Data::KEY_NAME_PLAYER), "Abe");
  EXPECT_EQ(Data::idPopup, 3);
  EXPECT_EQ(api_.Get("/v1/boards/8", api_.Register("Reader")).body["pre_player"][0]["player_name"], "Abe");
}

TEST_F(WithServer, TheSeventhOpeningInARunOffersAnInterstitialAlsoAcrossScenes) {
  Boot(Url());
  auto openAndClose = [this] {
    OpenPanel();
    session_->Key(engine::KeyCode::Escape);
    session_->Wait(kPulseSeconds);
  };
  // Five openings here and one after the scene change make six without an ad; the seventh brings
  // the first. Six more reach thirteen, still with one ad, and the fourteenth brings the second.
  for (int i = 0; i < 5; ++i) openAndClose();
  session_->world().LoadScene("Menu");
  session_->Wait(kOpeningSeconds);
  EXPECT_EQ(interstitials_, 0);
  openAndClose();
  EXPECT_EQ(interstitials_, 0);
  openAndClose();
  EXPECT_EQ(interstitials_, 1);
  for (int i = 0; i < 6; ++i) openAndClose();
  EXPECT_EQ(interstitials_, 1);
  openAndClose();
  EXPECT_EQ(interstitials_, 2);
}

TEST_F(WithServer, TheBackKeyClosesThePanelAndTheNoticeAndRestoresThePanelUnder) {
  Boot(Url());
  // Set by hand in place of really opening the settings panel. The leaderboard must remember this
  // value and put it back on closing.
  Data::idPopup = 1;  // opened from the settings panel
  OpenPanel();
  ASSERT_EQ(Data::idPopup, 3);
  session_->Key(engine::KeyCode::Escape);
  session_->Wait(kPulseSeconds);
  EXPECT_TRUE(Board().is_null());
  EXPECT_EQ(Data::idPopup, 1);
  bool dialogSound = false;
  for (const auto& sound : session_->platform().playedSounds()) dialogSound |= sound.name == "dialog";
  EXPECT_TRUE(dialogSound);
}

// A stand-in that registers players as the real server does and answers boards with `board`.
class StandInServer {
 public:
  // Registration succeeds here so that the client gets as far as sending its score; the failure
  // under test is then the answer to that request.
  explicit StandInServer(int boardStatus, std::string boardBody) {
    server_.Post("/v1/players", [](const httplib::Request&, httplib::Response& response) {
      response.status = 201;
      response.set_content(R"({"player":"p1","token":")" + std::string(64, 'a') + R"(","name":"x"})", "application/json");
    });
    server_.Post(R"(/v1/boards/(\d+)/scores)", [boardStatus, boardBody](const httplib::Request&, httplib::Response& response) {
      response.status = boardStatus;
      response.set_content(boardBody, "text/html");
    });
    // Binding happens before the thread starts, so the port is known as soon as the constructor
    // returns. The thread only serves.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~StandInServer() {
    // The serving call returns only after stop, so stopping has to come before the join. A thread
    // still joinable when destroyed would end the program.
    server_.stop();
    thread_.join();
  }
  std::string Url() const { return LoopbackUrl(port_); }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

// A port that accepts connections and never answers: a server that hangs.
class SilentServer {
 public:
  // Nothing ever calls accept. The system completes the connection from the listen queue, so the
  // client connects and then waits until its own timeout.
  SilentServer() : fd_(servertest::ListenOnLoopback(port_)) {}
  ~SilentServer() { close(fd_); }
  std::string Url() const { return LoopbackUrl(port_); }

 private:
  // Must stay declared before fd_. Members are initialised in this order, so the 0 is set first
  // and ListenOnLoopback then fills in the port; the other way round the 0 would overwrite it.
  int port_ = 0;
  int fd_ = -1;
};

TEST_F(LeaderBoardPanelTest, AServerThatIsDownSlowOrAnswersGarbageShowsTheNoticeAndChangesNothing) {
  struct Case {
    const char* label;
    int status;
    std::string body;
  };
  // The scores are far above the local 777, so a reply wrongly accepted would show up in the
  // stored best. 4294967296 is 2 to the power of 32, which would become 0 if cut to 32 bits.
  const Case garbage[] = {
      {"an HTML error page", 200, "<html><body><h1>502 Bad Gateway</h1></body></html>"},
      {"a truncated body", 200, R"({"score":99999,"current_position":1,"pre_player":[{"player_name":"A)"},
      {"a server error", 500, R"({"score":99999,"current_position":1})"},
      {"a refusal", 429, R"({"score":99999})"},
      {"wrong types", 200, R"({"score":"99999","current_position":1})"},
      {"a score beyond 32 bits", 200, R"({"score":4294967296,"current_position":1})"},
  };
  // Expects an open panel with an empty list and no player, and checks both copies of the best,
  // stored and running. Escape must then bring idPopup from 4 back to 0, ready for the next case.
  auto expectNotice = [this](const std::string& label) {
    SCOPED_TRACE(label);
    OpenPanel();
    Json board = Board();
    ASSERT_TRUE(board.is_object()) << State().dump();
    EXPECT_TRUE(board["notice"]);
    EXPECT_FALSE(board["loading"]);
    EXPECT_EQ(board["rows"], Json::array());
    EXPECT_TRUE(board["player"].is_null());
    EXPECT_EQ(Data::idPopup, 4);
    EXPECT_EQ(Utilities::PlayerPrefs::GetInt(Data::KEY_BEST_SCORE, 0), 777);
    EXPECT_EQ(Manager::instance->bestScore, 777);
    session_->Key(engine::KeyCode::Escape);
    session_->Wait(kPulseSeconds);
    EXPECT_TRUE(Board().is_null());
    EXPECT_EQ(Data::idPopup, 0);
  };
  for (const Case& c : garbage) {
    StandInServer server(c.status, c.body);
    Boot(server.Url(), 777);
    // The running best is set directly, as Boot writes only the stored one, and expectNotice
    // compares both with 777.
    Manager::instance->bestScore = 777;
    expectNotice(c.label);
    session_.reset();
  }
  {
    SilentServer silent;
    // The timeout is cut from the default 5 seconds to 0.5, because OpenPanel waits just 0.5 and
    // the panel must have stopped loading by then.
    Boot(silent.Url(), 777, 0.5f);
    Manager::instance->bestScore = 777;
    expectNotice("a server that never answers");
    session_.reset();
  }
  Boot(LoopbackUrl(servertest::FreeLoopbackPort()), 777);
  Manager::instance->bestScore = 777;
  expectNotice("no server listening");
}

}  // namespace
