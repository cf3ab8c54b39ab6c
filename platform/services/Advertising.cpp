/*
 * Writes advertising requests and events to the current CallLog, around the Do methods that carry
 * the requests out. A show request first asks whether an ad is ready, logs the answer, and goes
 * further only if it is. The Notify methods run the other way, logging an event and then calling
 * its subscribers.
 */
#include "platform/services/Advertising.h"

#include <vector>

#include "platform/services/CallLog.h"

namespace services {

namespace {
void Log(const char* call) { CallLog::Current().Add(engine::Json{{"call", call}}); }
void Log(const char* call, bool shown) { CallLog::Current().Add(engine::Json{{"call", call}, {"shown", shown}}); }

// Handlers may subscribe or unsubscribe while the event runs: each event runs a copy.
template <class Handler, class... Args>
void Fire(const std::map<int, Handler>& handlers, Args&&... args) {
  // Handlers are copied in id order, so they run in order of subscription. One unsubscribed midway
  // still gets this event; one added midway waits for the next.
  std::vector<Handler> copy;
  for (const auto& [id, handler] : handlers) copy.push_back(handler);
  // Passed without std::forward, so no handler can move an argument away from those after it.
  for (const Handler& handler : copy) handler(args...);
}
}  // namespace

void Advertising::Start(std::function<void()> done) {
  Log("StartAdvertising");
  DoStart(std::move(done));
}

void Advertising::ShowBanner(BannerPosition position) {
  CallLog::Current().Add(engine::Json{{"call", "ShowBanner"}, {"position", position == BannerPosition::Top ? "top" : "bottom"}});
  DoShowBanner(position);
}

void Advertising::HideBanner() {
  Log("HideBanner");
  DoHideBanner();
}

bool Advertising::ShowInterstitial() {
  // Asked once, so the log, the call and the return value agree. A refused request is logged too,
  // with shown false.
  const bool shown = DoIsInterstitialReady();
  Log("ShowInterstitial", shown);
  if (shown) DoShowInterstitial();
  return shown;
}

bool Advertising::ShowRewardedVideo() {
  const bool shown = DoIsRewardedVideoAvailable();
  Log("ShowRewardedVideo", shown);
  if (shown) DoShowRewardedVideo();
  return shown;
}

Advertising::Subscription Advertising::SubscribeRewardedVideoCompleted(RewardedHandler handler) {
  const Subscription id = nextSubscription_++;
  rewardedHandlers_[id] = std::move(handler);
  return id;
}

Advertising::Subscription Advertising::SubscribeClosed(ClosedHandler handler) {
  const Subscription id = nextSubscription_++;
  closedHandlers_[id] = std::move(handler);
  return id;
}

void Advertising::Unsubscribe(Subscription subscription) {
  // Both maps draw ids from nextSubscription_, so an id matches in one at most; an unknown id
  // erases nothing.
  rewardedHandlers_.erase(subscription);
  closedHandlers_.erase(subscription);
}

void Advertising::NotifyRewardedVideoCompleted(const std::string& network, const std::string& placement) {
  CallLog::Current().Add(engine::Json{{"event", "RewardedVideoCompleted"}});
  Fire(rewardedHandlers_, network, placement);
}

void Advertising::NotifyClosed() {
  CallLog::Current().Add(engine::Json{{"event", "AdvertisementClosed"}});
  Fire(closedHandlers_);
}

}  // namespace services
