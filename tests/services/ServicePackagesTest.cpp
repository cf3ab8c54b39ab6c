// The rating prompt's conditions and buttons, analytics kept in a capped local file, the build
// settings file and the call log's bound.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/headless/HeadlessApp.h"
#include "platform/engine/EnginePrefs.h"
#include "platform/services/BuildSettings.h"
#include "platform/services/CallLog.h"
#include "platform/services/LocalAnalytics.h"
#include "platform/services/RatingPrompt.h"
#include "platform/services/Services.h"

namespace {

// Tries the service classes one at a time, outside the play scene, on a headless app made anew for
// each test. Prompts and analytics are built directly with small thresholds and a clock passed in
// as a function, so a test moves the day by changing a local variable. What must survive an object
// lives in the player preferences or in a file, and the tests write or read it there to set up a
// state or to check it. Work that finishes in a later frame needs a step of the app before its
// result can be read.
class ServicePackages : public ::testing::Test {
 protected:
  void SetUp() override { app_ = std::make_unique<headless::HeadlessApp>(); }
  std::unique_ptr<headless::HeadlessApp> app_;
};

// One combination of the three conditions for the dialog, set against a prompt that wants 6
// events, 1 day and no decision yet.
struct RatingCase {
  const char* name;
  int events;
  int daysSinceFirstStart;
  int done;  // 0 undecided, 1 rated, 2 refused
  bool shown;
};

void PrintTo(const RatingCase& tested, std::ostream* out) { *out << tested.name; }

// Joins the app of the fixture with the parameter, which TEST_P needs from the same class.
class RatingConditions : public ServicePackages, public ::testing::WithParamInterface<RatingCase> {};

TEST_P(RatingConditions, TheDialogAppearsOnlyWhenAllHold) {
  const RatingCase& c = GetParam();
  std::int64_t today = 20000;
  // Written before the prompt is built, because a prompt that finds no stored day records today's.
  // Days are plain numbers kept as text: 3 days since the first start gives "19997".
  engine::PlayerPrefs::SetString(services::RatingPrompt::kKeyFirstDay, std::to_string(today - c.daysSinceFirstStart));
  engine::PlayerPrefs::SetInt(services::RatingPrompt::kKeyDone, c.done);
  // The settings are the least events, the least days, the store page and the title. The clock
  // refers to the local variable, which therefore has to outlive the prompt.
  services::RatingPrompt prompt({6, 1, "https://store.example/app", "Block Vantor"}, [&] { return today; },
                                []() -> services::WebPages& { return services::Services::Current().pages(); });
  for (int k = 0; k < c.events; ++k) prompt.AddCustomEvent();
  // The answer of the call and the state of the dialog have to agree, in the refused cases too.
  EXPECT_EQ(prompt.ShowPopup(), c.shown);
  EXPECT_EQ(prompt.dialogShown(), c.shown);
}

// The first case sits exactly on both limits and is shown. Each of the others fails a single
// condition: 5 events of 6, 0 days of 1, or a decision already stored as 1 or 2.
INSTANTIATE_TEST_SUITE_P(
    Prompt, RatingConditions,
    ::testing::Values(RatingCase{"EnoughOfEverything", 6, 1, 0, true}, RatingCase{"OneEventShort", 5, 3, 0, false},
                      RatingCase{"TheFirstDay", 9, 0, 0, false}, RatingCase{"AlreadyRated", 9, 3, 1, false},
                      RatingCase{"Refused", 9, 3, 2, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServicePackages, TheFirstStartIsTheDayThePromptFirstRan) {
  std::int64_t today = 20000;
  auto pages = []() -> services::WebPages& { return services::Services::Current().pages(); };
  { services::RatingPrompt first({0, 1, "", ""}, [&] { return today; }, pages); }
  // The first prompt is gone by now, so what the second one knows of the earlier day comes from
  // the preferences.
  today = 20003;
  services::RatingPrompt later({0, 1, "", ""}, [&] { return today; }, pages);
  EXPECT_EQ(engine::PlayerPrefs::GetString(services::RatingPrompt::kKeyFirstDay), "20000");
  // With no events required, 3 days passed and 1 wanted, the dialog may appear. Had the second
  // prompt stored its own day, 0 days would have passed and it would stay away.
  EXPECT_TRUE(later.ShowPopup());
}

TEST_F(ServicePackages, RateOpensTheStorePageLaterAsksAgainAfterMoreEventsNeverStops) {
  std::int64_t today = 20000;
  // Ten days before today, so the day condition holds throughout and the events and the decision
  // settle the rest.
  engine::PlayerPrefs::SetString(services::RatingPrompt::kKeyFirstDay, "19990");
  services::RatingPrompt prompt({2, 1, "https://store.example/app", "Block Vantor"}, [&] { return today; },
                                []() -> services::WebPages& { return services::Services::Current().pages(); });
  prompt.AddCustomEvent();
  prompt.AddCustomEvent();
  ASSERT_TRUE(prompt.ShowPopup());
  // Later leaves the app undecided but drops the counted events, so two more are needed before the
  // dialog returns.
  prompt.Later();
  EXPECT_FALSE(prompt.ShowPopup()) << "the count starts again";
  prompt.AddCustomEvent();
  prompt.AddCustomEvent();
  ASSERT_TRUE(prompt.ShowPopup());
  prompt.Rate();
  EXPECT_EQ(app_->platform().openedUrls(), (std::vector<std::string>{"https://store.example/app"}));
  // Enough events again, so that the stored decision is the one thing left to hold the dialog
  // back.
  prompt.AddCustomEvent();
  prompt.AddCustomEvent();
  EXPECT_FALSE(prompt.ShowPopup()) << "a rated app is not asked again";

  // Takes the decision back under a living prompt, which shows that it reads the stored value at
  // each request. The events added after rating are still there, so no new ones are needed.
  engine::PlayerPrefs::SetInt(services::RatingPrompt::kKeyDone, 0);
  ASSERT_TRUE(prompt.ShowPopup());
  prompt.Never();
  // Refusing is stored as 2, apart from the 1 of a rated app, and silences the dialog just the
  // same.
  EXPECT_EQ(engine::PlayerPrefs::GetInt(services::RatingPrompt::kKeyDone), 2);
  EXPECT_FALSE(prompt.ShowPopup());
}

TEST_F(ServicePackages, AnalyticsCollectOnlyOnceEnabledAndKeepTheirFileUnderTheCap) {
  const std::string folder = app_->world().config().persistentDataPath;
  // A clock that stands still, so that the first line of the file can be compared to the letter.
  services::LocalAnalytics analytics(app_->world(), folder, [] { return std::int64_t{1767225600}; });
  // Refused before collection is enabled, and not kept for later either: the first line of the
  // file will be the session start.
  EXPECT_FALSE(analytics.LogEvent("before"));
  bool checked = false;
  // Collection is switched on inside the callback, so it begins when the check reports and not
  // when it is asked for.
  analytics.CheckAndFixDependencies([&](services::DependencyStatus status) {
    checked = status == services::DependencyStatus::Available;
    analytics.SetAnalyticsCollectionEnabled(true);
  });
  EXPECT_FALSE(checked) << "the check ends in a later frame";
  app_->Step();
  ASSERT_TRUE(checked);
  std::ifstream file(analytics.filePath());
  std::string first;
  std::getline(file, first);
  EXPECT_EQ(first, R"({"event":"session_start","time":1767225600})");

  // A thousand names of 200 letters come to more than 200,000 bytes in all, and each call still
  // has to succeed while the file stays within its cap.
  const std::string name(200, 'e');
  for (int k = 0; k < 1000; ++k) ASSERT_TRUE(analytics.LogEvent(name));
  EXPECT_LE(std::filesystem::file_size(analytics.filePath()), services::LocalAnalytics::kMaxBytes);
  // A second stream reads the shortened file from its start. A cut through the middle of an entry
  // would leave a first line that does not begin with a brace.
  std::ifstream capped(analytics.filePath());
  std::string line;
  while (std::getline(capped, line)) ASSERT_EQ(line.front(), '{') << "only whole lines are kept";
}

TEST_F(ServicePackages, TheBuildSettingsReadWhatTheFileHoldsAndKeepTheRest) {
  services::BuildSettings settings(app_->world());
  EXPECT_EQ(settings.displayTitle, "Block Vantor") << "the build's own file";
  EXPECT_TRUE(settings.advertising);
  EXPECT_FALSE(settings.storePageUrl.empty());
  EXPECT_EQ(settings.storePageUrl.rfind(settings.storePagePrefix, 0), 0u) << "the full address starts with the prefix";

  // Names three settings, one of them nested under "rating". The title is not among them and has
  // to keep the value read from the build's own file.
  ASSERT_TRUE(settings.Read(R"({"advertising": false, "rewardedSeconds": 3, "rating": {"minDays": 4}})"));
  EXPECT_FALSE(settings.advertising);
  EXPECT_FLOAT_EQ(settings.rewardedSeconds, 3);
  EXPECT_EQ(settings.ratingMinDays, 4);
  EXPECT_EQ(settings.displayTitle, "Block Vantor");
  // Text that is not JSON is answered with false instead of an exception reaching the caller.
  EXPECT_FALSE(settings.Read("not json"));
}

TEST_F(ServicePackages, TheCallLogKeepsOnlyItsNewestEntries) {
  // The log is shared by the whole process and may hold entries of earlier tests. The 300 new ones
  // push those out, so the list can be compared exactly.
  services::CallLog& log = services::CallLog::Current();
  for (int k = 0; k < 300; ++k) log.Add(engine::Json{{"call", "Test"}, {"n", k}});
  const std::vector<engine::Json> entries = log.TakeNew();
  ASSERT_EQ(entries.size(), services::CallLog::kKept);
  // The oldest entry left is the total less the bound: were the bound 100, the first would be
  // number 200 and the last 299.
  EXPECT_EQ(entries.front()["n"], 300 - static_cast<int>(services::CallLog::kKept));
  EXPECT_EQ(entries.back()["n"], 299);
}

}  // namespace
