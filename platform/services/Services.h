#pragma once
// The platform services of the current world, one implementation per kind. Each kind has a
// default that works anywhere the engine runs: our house advertisements, our rating prompt,
// analytics kept in a local file, web pages through the engine, and a share sheet that only
// keeps the requests (which is all a headless run can do). A backend installs its own where
// it can do better (the desktop's clipboard share), before the game first asks for it.
//
// The wall clock (seconds since 1970) is the backend's to give; by default it is a fixed day
// plus the world's real time, so headless runs repeat exactly.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/services/Advertising.h"
#include "platform/services/Analytics.h"
#include "platform/services/RatingPopup.h"
#include "platform/services/ShareSheet.h"
#include "platform/services/WebPages.h"

namespace engine {
class World;
}

namespace services {

class GameServicesClient;
class HouseAds;
class RatingPrompt;

// Keeps the share requests it is given; nothing else happens.
class RecordingShareSheet : public ShareSheet {
 public:
  const std::vector<ShareRequest>& requests() const { return requests_; }

 protected:
  void DoShare(const ShareRequest& request) override { requests_.push_back(request); }

 private:
  std::vector<ShareRequest> requests_;
};

class Services {
 public:
  static constexpr std::int64_t kDefaultEpochSeconds = 1767225600;  // 2026-01-01 00:00 UTC

  explicit Services(engine::World& world);
  ~Services();
  static Services& Current();

  Advertising& ads();
  ShareSheet& share();
  RatingPopup& rating();
  Analytics& analytics();
  WebPages& pages();
  GameServicesClient& gameServices();

  void Install(std::unique_ptr<Advertising> ads);
  void Install(std::unique_ptr<ShareSheet> share);
  void Install(std::unique_ptr<RatingPopup> rating);
  void Install(std::unique_ptr<Analytics> analytics);
  void Install(std::unique_ptr<WebPages> pages);
  // Ends a subscription to the advertisement events, if the toolkit in use still exists; it
  // makes no toolkit.
  void UnsubscribeAds(Advertising::Subscription subscription);
  void SetWallClock(std::function<std::int64_t()> secondsSince1970);
  std::int64_t WallClockSeconds() const;

  // The defaults, when they are the ones in use (nullptr otherwise).
  HouseAds* houseAds();
  RatingPrompt* ratingPrompt();
  RecordingShareSheet* recordedShares();

 private:
  engine::World& world_;
  std::function<std::int64_t()> wallClock_;
  std::unique_ptr<Advertising> ads_;
  std::unique_ptr<ShareSheet> share_;
  std::unique_ptr<RatingPopup> rating_;
  std::unique_ptr<Analytics> analytics_;
  std::unique_ptr<WebPages> pages_;
  std::unique_ptr<GameServicesClient> gameServices_;
};

}  // namespace services
