#pragma once
// What the online boards' tests share: a vantor-sim session in a temporary data folder that asks
// a leaderboard server at a loopback address, closed (and the address forgotten) after every
// test, and the real server on SQLite for it to ask.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/sim/SimSession.h"
#include "app/sim/StateReport.h"
#include "platform/backend/common/TemporaryFolder.h"
#include "platform/engine/Json.h"
#include "platform/services/LeaderboardAccount.h"
#include "tests/server/ServerProcess.h"

namespace leaderboardtest {

inline std::string LoopbackUrl(int port) { return "http://127.0.0.1:" + std::to_string(port); }

class OnlineSessionTest : public ::testing::Test {
 protected:
  explicit OnlineSessionTest(const std::string& folder) : folder_(folder) {}

  void TearDown() override {
    session_.reset();
    services::LeaderboardAccount::serverAddress.clear();
  }

  // A game in the data folder, past the tutorial, whose leaderboard is at `server`.
  sim::SimOptions Options(const std::string& server) const {
    sim::SimOptions options;
    options.dataDir = folder_.path();
    options.skipTutorial = true;
    options.server = server;
    return options;
  }

  engine::Json State() { return reporter_.Report(session_->world(), session_->platform().playedSounds()); }

  backend::TemporaryFolder folder_;
  std::unique_ptr<sim::SimSession> session_;
  sim::StateReporter reporter_;
};

// The real leaderboard server on SQLite in a temporary folder, without rate limits.
struct SqliteLeaderboard {
  std::string Url() const { return LoopbackUrl(server_.port()); }

  servertest::StoreUnderTest store_{"sqlite"};
  servertest::LeaderboardServer server_{store_.location(), servertest::NoRateLimits()};
  servertest::Api api_{server_};
};

}  // namespace leaderboardtest
