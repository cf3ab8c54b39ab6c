#pragma once
// The settings the build carries and the logic only passes on: store and privacy addresses,
// the display title, the leaderboard identifier, and the services' own settings (whether
// advertisements run, how long a rewarded card lasts, the banner's height, when the rating
// dialog may appear, the house cards). They come from the text resource "Settings/build"
// (JSON), read once per world when first asked for; a missing or unreadable file leaves every
// address empty and advertisements off, and is logged once.

#include <string>
#include <vector>

namespace engine {
class World;
}

namespace services {

struct HouseCard {
  std::string sprite;  // the card's picture
  std::string title;
  std::string text;
};

struct BuildSettings {
  explicit BuildSettings(engine::World& world);
  static BuildSettings& Current();

  std::string displayTitle;
  std::string storePagePrefix;  // the app's identifier is appended to it
  std::string storePageUrl;     // the app's full store page
  std::string privacyPolicyUrl;
  std::string leaderboardId;    // the game-services leaderboard
  std::string leaderboardServer;  // "http://host:port" of the leaderboard server; empty: none
  bool advertising = false;     // false: no advertisement is ever ready
  float rewardedSeconds = 5;    // how long a rewarded card runs before it grants
  float bannerHeight = 0.075f;  // share of the screen's height the banner takes at the bottom
  int ratingMinEvents = 6;      // custom events before the rating dialog may appear
  int ratingMinDays = 1;        // whole days since the first start before it may appear
  std::vector<HouseCard> houseCards;
  std::string bannerText;

  // Replaces the values present in a JSON text; returns false when the text is not JSON.
  bool Read(const std::string& jsonText);
};

}  // namespace services
