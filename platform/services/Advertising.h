#pragma once
// The advertisement toolkit as the game sees it: a banner, interstitials and rewarded
// advertisements that the toolkit loads by itself, and the events that report a rewarded
// advertisement watched to the end and a full-screen advertisement closed. The public calls
// are the same for every implementation and record themselves in the CallLog; an
// implementation supplies the Do* operations and reports its events through Notify*.
//
// Nothing here blocks: a show returns at once and the outcome arrives as an event in a later
// frame. Showing what is not ready does nothing.

#include <functional>
#include <map>
#include <string>

namespace services {

enum class BannerPosition { Top, Bottom };

class Advertising {
 public:
  // network and placement describe where the advertisement came from; callers may ignore them.
  using RewardedHandler = std::function<void(const std::string& network, const std::string& placement)>;
  using ClosedHandler = std::function<void()>;
  using Subscription = int;

  virtual ~Advertising() = default;

  // The toolkit's start-up; done runs once it has finished (it may never, for a toolkit that
  // cannot start), and nothing waits for it.
  void Start(std::function<void()> done);
  void ShowBanner(BannerPosition position);
  void HideBanner();
  bool IsInterstitialReady() { return DoIsInterstitialReady(); }
  // Shows an interstitial when one is ready; returns whether one was shown.
  bool ShowInterstitial();
  bool IsRewardedVideoAvailable() { return DoIsRewardedVideoAvailable(); }
  // Shows a rewarded advertisement when one is ready; returns whether one was shown.
  bool ShowRewardedVideo();

  Subscription SubscribeRewardedVideoCompleted(RewardedHandler handler);
  Subscription SubscribeClosed(ClosedHandler handler);
  void Unsubscribe(Subscription subscription);

 protected:
  virtual void DoStart(std::function<void()> done) = 0;
  virtual void DoShowBanner(BannerPosition position) = 0;
  virtual void DoHideBanner() = 0;
  virtual bool DoIsInterstitialReady() = 0;
  virtual void DoShowInterstitial() = 0;
  virtual bool DoIsRewardedVideoAvailable() = 0;
  virtual void DoShowRewardedVideo() = 0;

  void NotifyRewardedVideoCompleted(const std::string& network, const std::string& placement);
  void NotifyClosed();

 private:
  Subscription nextSubscription_ = 1;
  std::map<Subscription, RewardedHandler> rewardedHandlers_;
  std::map<Subscription, ClosedHandler> closedHandlers_;
};

}  // namespace services
