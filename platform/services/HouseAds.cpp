/*
 * Draws house advertisements on the overlay and drives them from a per-frame hook. Open builds a
 * card and sets showing_; a card ends in Finish, reached through Close by the player or through
 * Tick when a rewarded countdown runs out. Finish removes the card, starts the next loading pause
 * and reports the events. The banner lives apart from this cycle, on its own layer below the
 * cards, and depends only on inventory and on being shown or hidden.
 */
#include "platform/services/HouseAds.h"

#include <cmath>

#include "platform/engine/World.h"
#include "platform/services/Overlay.h"
#include "platform/services/Palette.h"

namespace services {

namespace {

using overlay::Box;
using overlay::Centred;
using palette::kGold;
using palette::kSoft;
constexpr engine::Vector2 kCardSize{860, 1300};
constexpr float kBackdropOpacity = 0.88f;
constexpr const char* kPanel = "Advert";

// Rounds up so that the text reaches 0 no earlier than the count does: 4.2 seconds left reads
// "Reward in 5 s" and 0.3 reads "Reward in 1 s".
std::string CountdownText(float secondsLeft) {
  const int whole = static_cast<int>(std::ceil(secondsLeft));
  return "Reward in " + std::to_string(whole < 0 ? 0 : whole) + " s";
}

}  // namespace

HouseAdsOptions HouseAdsOptions::FromSettings(const BuildSettings& settings) {
  HouseAdsOptions options;
  options.hasInventory = settings.advertising;
  options.rewardedSeconds = settings.rewardedSeconds;
  options.bannerHeight = settings.bannerHeight;
  options.cards = settings.houseCards;
  options.bannerText = settings.bannerText;
  return options;
}

HouseAds::HouseAds(engine::World& world, HouseAdsOptions options) : world_(world), options_(std::move(options)) {
  // Open takes the card number modulo the size of this list, so the list must never be empty.
  if (options_.cards.empty()) options_.cards.push_back({"", "Thanks for playing!", ""});
  // The banner layer first: a card always lies over the banner.
  engine::Transform* root = overlay::Root();
  bannerLayer_ = overlay::AddGroup(root, "BannerLayer", overlay::kWholeParent);
  cardLayer_ = overlay::AddGroup(root, "CardLayer", overlay::kWholeParent);
  readyAt_ = Now() + kLoadSeconds;
  // The hook holds a weak pointer, so it does not keep the flag alive; once the destructor resets
  // alive_, the hook stops touching this object.
  std::weak_ptr<bool> alive = alive_;
  world_.AddFrameHook(
      [this, alive] {
        if (!alive.expired()) Tick();
      },
      engine::World::HookPhase::BeforeUpdate);
}

HouseAds::~HouseAds() {
  alive_.reset();
  // The layers are destroyed only while their own world still exists and is the current one.
  if (engine::World::Exists() && &engine::World::Current() == &world_) {
    if (bannerLayer_) engine::GameObject::Destroy(bannerLayer_.get());
    if (cardLayer_) engine::GameObject::Destroy(cardLayer_.get());
  }
}

double HouseAds::Now() const { return world_.time().unscaledTime; }

// A card that closes at time 20 sets readyAt_ to 21, so nothing is ready before then even with
// inventory.
bool HouseAds::IsReady() const { return options_.hasInventory && showing_ == Card::None && Now() >= readyAt_; }

bool HouseAds::bannerShown() const { return banner_ && banner_->activeSelf(); }

engine::RectTransform* HouseAds::banner() const {
  return banner_ ? banner_->GetComponent<engine::RectTransform>() : nullptr;
}

// Switching inventory off does not end a card that is already open, and switching it on again does
// not bring the banner back; that takes another show.
void HouseAds::SetInventory(bool hasInventory) {
  options_.hasInventory = hasInventory;
  if (!hasInventory && banner_) banner_->SetActive(false);
}

void HouseAds::DoStart(std::function<void()> done) {
  if (!done) return;
  // The start-up ends in the next frame, as a real toolkit's would, never inside the call.
  world_.StartTask([done = std::move(done)] {
    done();
    return true;
  });
}

void HouseAds::DoShowBanner(BannerPosition position) {
  if (!options_.hasInventory) return;
  // The strip is built on the first show and afterwards only switched on and off.
  if (!banner_) BuildBanner(position);
  banner_->SetActive(true);
}

void HouseAds::DoHideBanner() {
  if (banner_) banner_->SetActive(false);
}

void HouseAds::BuildBanner(BannerPosition position) {
  // The height is a share of the parent: with 0.075 the strip spans 0 to 0.075 at the bottom, or
  // 0.925 to 1 at the top.
  const float h = options_.bannerHeight;
  const Box box = position == BannerPosition::Bottom ? Box{{0, 0}, {1, h}, {0, 0}, {0, 0}}
                                                     : Box{{0, 1 - h}, {1, 1}, {0, 0}, {0, 0}};
  engine::Image* strip = overlay::AddImage(bannerLayer_->transform(), "Banner", "ad_banner", box);
  overlay::AddText(strip->transform(), "Text", options_.bannerText, overlay::kWholeParent, 40, kGold);
  overlay::AddText(strip->transform(), "Tag", "AD", {{0, 0}, {0, 1}, {60, 0}, {80, 0}}, 30, kSoft);
  banner_ = strip->gameObject();
}

// Does not check readiness itself, so callers must have found IsReady true first; a second card
// opened over the first would replace its reference in card_.
void HouseAds::Open(Card kind) {
  // Interstitials and rewarded cards share one counter: with three cards the picks run 0, 1, 2, 0,
  // whatever the kind.
  const HouseCard& content = options_.cards[nextCard_ % options_.cards.size()];
  ++nextCard_;
  showing_ = kind;
  secondsLeft_ = options_.rewardedSeconds;

  engine::GameObject* advert = overlay::AddPanel(cardLayer_->transform(), kPanel);
  card_ = advert;
  overlay::MakeModal(advert, [this] { Close(); });
  overlay::AddBackdrop(advert->transform(), kBackdropOpacity);
  engine::Transform* card = overlay::AddImage(advert->transform(), "Card", "ad_card", Centred({0, 0}, kCardSize))->transform();
  overlay::AddText(card, "Sponsor", "Sponsored", Centred({-240, 585}, {300, 50}), 34, kSoft);
  overlay::AddImage(card, "Picture", content.sprite, Centred({0, 230}, {760, 570}));
  overlay::AddText(card, "Title", content.title, Centred({0, -130}, {760, 80}), 66, kGold, "title");
  overlay::AddWrappedText(card, "Text", content.text, Centred({0, -230}, {720, 50}), 42, kSoft);
  if (kind == Card::Rewarded) {
    overlay::AddImage(card, "CountdownTrack", "", Centred({0, -520}, {640, 26}),
                      engine::Color{0.12f, 0.08f, 0.32f, 1});
    engine::Image* bar = overlay::AddImage(card, "CountdownBar", "", Centred({0, -520}, {640, 26}), kGold);
    countdownBar_ = bar;
    countdown_ = overlay::AddText(card, "Countdown", CountdownText(secondsLeft_),
                                  Centred({0, -450}, {640, 70}), 50);
  }
  overlay::AddButton(card, kPanel, "Close", "ad_close", "", Centred({365, 585}, {110, 110}), [this] { Close(); });
}

void HouseAds::Close() {
  if (showing_ != Card::None) Finish(false);
}

// State is reset before the events go out, so a handler already sees no card showing and a running
// load pause. A reward is reported before the closing, so whoever reacts to the closing can rely
// on the reward having been announced.
void HouseAds::Finish(bool rewarded) {
  if (card_) engine::GameObject::Destroy(card_.get());
  card_ = nullptr;
  showing_ = Card::None;
  secondsLeft_ = 0;
  readyAt_ = Now() + kLoadSeconds;
  if (rewarded) NotifyRewardedVideoCompleted(kNetwork, kRewardedPlacement);
  NotifyClosed();
}

// Counts unscaled time, so a changed time scale does not slow the countdown. Interstitials have no
// countdown and stay until closed.
void HouseAds::Tick() {
  if (showing_ != Card::Rewarded) return;
  secondsLeft_ -= world_.time().unscaledDeltaTime;
  if (secondsLeft_ <= 0) {
    Finish(true);
    // Leaving here also protects the division below: a rewarded length of 0 finishes on its first
    // tick and never becomes a divisor.
    return;
  }
  if (countdown_) countdown_->text = CountdownText(secondsLeft_);
  // With 2 of 5 seconds left the bar is 0.4 full.
  if (countdownBar_) countdownBar_->fillAmount = secondsLeft_ / options_.rewardedSeconds;
}

}  // namespace services
