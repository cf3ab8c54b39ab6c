// HTTP on the headless backend goes to real servers on a worker thread and reaches the game
// through the engine's main-loop task, so these tests talk to a server of their own.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "LoopbackServer.h"
#include "platform/backend/headless/HeadlessApp.h"
#include "platform/engine/Http.h"

namespace {

using Clock = std::chrono::steady_clock;

class HttpTest : public ::testing::Test {
 protected:
  // Destroys the app while server_ is still running, so requests left unanswered by a test lose
  // their client before their server. Member order gives the same sequence, since app_ is declared
  // after server_.
  void TearDown() override { app_.reset(); }

  // Starts a GET; the returned slot fills in on the main thread when the answer arrives.
  std::shared_ptr<std::optional<engine::HttpResponse>> Get(const std::string& url, float timeoutSeconds = 5) {
    // The callback holds its own reference to the slot, so an answer that arrives after the test
    // has dropped its copy still writes to live memory.
    auto slot = std::make_shared<std::optional<engine::HttpResponse>>();
    engine::Http::Get({url, timeoutSeconds}, [slot](const engine::HttpResponse& response) { *slot = response; });
    return slot;
  }

  // Steps frames (sleeping between them, as a real loop would) until done() or a real-time limit.
  template <class Done>
  bool StepUntil(Done done, std::chrono::milliseconds limit = std::chrono::milliseconds(8000)) {
    auto deadline = Clock::now() + limit;
    // The condition is tested before the deadline and before the first step, so one that already
    // holds costs no frame. The default limit of 8 s exceeds the default 5 s request timeout,
    // which leaves time for a timeout to arrive as an ordinary response.
    while (!done()) {
      if (Clock::now() > deadline) return false;
      app_->Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  engine::HttpResponse Fetch(const std::string& url, float timeoutSeconds = 5) {
    auto slot = Get(url, timeoutSeconds);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function returning void. If
    // nothing arrived, the caller gets a default response.
    EXPECT_TRUE(StepUntil([&] { return slot->has_value(); }));
    return slot->value_or(engine::HttpResponse{});
  }

  LoopbackServer server_;
  std::unique_ptr<headless::HeadlessApp> app_ = std::make_unique<headless::HeadlessApp>();
};

TEST_F(HttpTest, OkAnswerCarriesStatusAndBody) {
  engine::HttpResponse response = Fetch(server_.Url("/hello"));
  EXPECT_TRUE(response.ok());
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, "hello");
  EXPECT_EQ(response.error, "");
}

TEST_F(HttpTest, PostSendsItsHeadersAndBody) {
  engine::HttpRequest request{server_.Url("/echo"), 5};
  request.method = "POST";
  request.body = R"({"score":1480})";
  request.headers = {{"X-Test", "bearer-ish"}, {"Content-Type", "application/json"}};
  auto slot = std::make_shared<std::optional<engine::HttpResponse>>();
  engine::Http::Send(request, [slot](const engine::HttpResponse& response) { *slot = response; });
  ASSERT_TRUE(StepUntil([&] { return slot->has_value(); }));
  EXPECT_EQ((*slot)->status, 200);
  // The server reads only as much body as Content-Length announces, so this also shows that the
  // client sent that header: without it the part after the bar would be empty.
  EXPECT_EQ((*slot)->body, R"(bearer-ish|{"score":1480})");
}

TEST_F(HttpTest, NotFoundIsAnAnswerNotATransferError) {
  engine::HttpResponse response = Fetch(server_.Url("/missing"));
  EXPECT_FALSE(response.ok());
  EXPECT_EQ(response.status, 404);
  EXPECT_EQ(response.error, "");
  EXPECT_EQ(response.body, "not here");
}

TEST_F(HttpTest, RefusedConnectionIsAnErrorWithoutStatus) {
  int port = LoopbackServer::UnusedPort();
  engine::HttpResponse response = Fetch("http://127.0.0.1:" + std::to_string(port) + "/hello");
  EXPECT_FALSE(response.ok());
  EXPECT_EQ(response.status, 0);
  EXPECT_NE(response.error.find("connect"), std::string::npos) << response.error;
}

TEST_F(HttpTest, SilentServerTimesOutAfterTheRequestedTime) {
  auto started = Clock::now();
  engine::HttpResponse response = Fetch(server_.Url("/slow"), 0.3f);
  auto waited = Clock::now() - started;
  EXPECT_FALSE(response.ok());
  EXPECT_EQ(response.status, 0);
  EXPECT_NE(response.error.find("timed out"), std::string::npos) << response.error;
  EXPECT_GE(waited, std::chrono::milliseconds(250));
  // The upper bound lies below the 5 s default, so a request that ignored its 0.3 s would fail
  // here.
  EXPECT_LT(waited, std::chrono::milliseconds(3000));
}

TEST_F(HttpTest, SlowRequestDoesNotHoldUpAFastOne) {
  auto slow = Get(server_.Url("/slow"), 2);
  auto fast = Get(server_.Url("/hello"));
  // The 1.5 s limit is shorter than the slow request's 2 s timeout. If requests ran one after
  // another, the fast one could not start in time and this would fail.
  ASSERT_TRUE(StepUntil([&] { return fast->has_value(); }, std::chrono::milliseconds(1500)));
  EXPECT_EQ(fast->value().body, "hello");
  EXPECT_FALSE(slow->has_value());
}

TEST_F(HttpTest, AnswerArrivesInALaterFrameNotDuringTheCall) {
  auto slot = Get(server_.Url("/hello"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the transfer is long done
  // No frame has been stepped since Get, so even a finished transfer must not have run the
  // callback yet.
  EXPECT_FALSE(slot->has_value());
  app_->Step();
  EXPECT_TRUE(slot->has_value());
}

}  // namespace
