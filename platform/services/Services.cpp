/*
 * Hands out one object per kind of service, making the default on the first request unless a
 * backend has installed its own by then. The getters return references into the owning pointers
 * held here, and Current() keeps one such set per world. The defaults reach the clock and the web
 * pages through this object, so replacing either later still takes effect for them.
 */
#include "platform/services/Services.h"

#include "platform/engine/Application.h"
#include "platform/engine/World.h"
#include "platform/services/BuildSettings.h"
#include "platform/services/GameServicesClient.h"
#include "platform/services/HouseAds.h"
#include "platform/services/LocalAnalytics.h"
#include "platform/services/RatingPrompt.h"

namespace services {

namespace {
constexpr std::int64_t kSecondsPerDay = 86400;

class EngineWebPages : public WebPages {
 protected:
  void DoOpen(const std::string& url) override { engine::Application::OpenURL(url); }
};
}  // namespace

Services::Services(engine::World& world) : world_(world) {
  wallClock_ = [&world] {
    // Real time is used so that pausing the game doesn't stop the clock; fractions of a second are
    // dropped. The default epoch divided by 86400 is day 20454, and the day number stays there
    // until a full day of running time has passed.
    return kDefaultEpochSeconds + static_cast<std::int64_t>(world.time().unscaledTime);
  };
}

// Defined here because destroying the GameServicesClient pointer needs the full type, which the
// header only declares.
Services::~Services() = default;

Services& Services::Current() { return engine::World::Current().Extension<Services>(); }

Advertising& Services::ads() {
  if (!ads_) ads_ = std::make_unique<HouseAds>(world_, HouseAdsOptions::FromSettings(BuildSettings::Current()));
  return *ads_;
}

ShareSheet& Services::share() {
  if (!share_) share_ = std::make_unique<RecordingShareSheet>();
  return *share_;
}

RatingPopup& Services::rating() {
  if (!rating_) {
    // The settings are copied once, on the first request; changes made to them afterwards don't
    // reach the prompt.
    const BuildSettings& settings = BuildSettings::Current();
    RatingPromptOptions options{settings.ratingMinEvents, settings.ratingMinDays, settings.storePageUrl,
                                settings.displayTitle};
    // The prompt's constructor may read the clock at once to store the first day, so a backend's
    // clock must be set before this first request. The pages are looked up only when a store page
    // is opened.
    rating_ = std::make_unique<RatingPrompt>(
        options, [this] { return WallClockSeconds() / kSecondsPerDay; }, [this]() -> WebPages& { return pages(); });
  }
  return *rating_;
}

Analytics& Services::analytics() {
  if (!analytics_)
    analytics_ = std::make_unique<LocalAnalytics>(world_, world_.config().persistentDataPath,
                                                  [this] { return WallClockSeconds(); });
  return *analytics_;
}

WebPages& Services::pages() {
  if (!pages_) pages_ = std::make_unique<EngineWebPages>();
  return *pages_;
}

GameServicesClient& Services::gameServices() {
  if (!gameServices_) gameServices_ = std::make_unique<GameServicesClient>();
  return *gameServices_;
}

// Installing over an object already in use destroys it, which leaves references from the getter
// dangling and loses its subscriptions.
void Services::Install(std::unique_ptr<Advertising> ads) { ads_ = std::move(ads); }
void Services::Install(std::unique_ptr<ShareSheet> share) { share_ = std::move(share); }
void Services::Install(std::unique_ptr<RatingPopup> rating) { rating_ = std::move(rating); }
void Services::Install(std::unique_ptr<Analytics> analytics) { analytics_ = std::move(analytics); }
void Services::Install(std::unique_ptr<WebPages> pages) { pages_ = std::move(pages); }
void Services::UnsubscribeAds(Advertising::Subscription subscription) {
  // Tests the pointer instead of calling ads(), which would create the default during a late
  // clean-up.
  if (ads_ && subscription != 0) ads_->Unsubscribe(subscription);
}
// An empty function would make the next WallClockSeconds() throw.
void Services::SetWallClock(std::function<std::int64_t()> secondsSince1970) { wallClock_ = std::move(secondsSince1970); }
std::int64_t Services::WallClockSeconds() const { return wallClock_(); }

// This and the two lookups below go through the getters, so asking creates the default when
// nothing is installed yet.
HouseAds* Services::houseAds() { return dynamic_cast<HouseAds*>(&ads()); }
RatingPrompt* Services::ratingPrompt() { return dynamic_cast<RatingPrompt*>(&rating()); }
RecordingShareSheet* Services::recordedShares() { return dynamic_cast<RecordingShareSheet*>(&share()); }

}  // namespace services
