/*
 * Fills the settings from a JSON resource, key by key, over the defaults the struct declares.
 * Current fetches the copy attached to the current world, whose constructor loads the text and
 * hands it to Read. Read takes a value only when its key is present with the expected type, so a
 * partial file leaves the other settings as they were.
 */
#include "platform/services/BuildSettings.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Json.h"
#include "platform/engine/Resources.h"
#include "platform/engine/World.h"

namespace services {

namespace {
constexpr const char* kResource = "Settings/build";

void ReadString(const engine::Json& json, const char* key, std::string& into) {
  if (json.contains(key) && json[key].is_string()) into = json[key].get<std::string>();
}
template <class Number>
void ReadNumber(const engine::Json& json, const char* key, Number& into) {
  // Whole and fractional numbers both pass and are converted to the field's type: 8 for
  // rewardedSeconds becomes 8.0f, while the string "8" is ignored.
  if (json.contains(key) && json[key].is_number()) into = json[key].get<Number>();
}
}  // namespace

BuildSettings::BuildSettings(engine::World&) {
  const auto text = engine::Resources::LoadText(kResource);
  if (!text || !Read(*text)) engine::Debug::LogWarning("build settings: cannot read the resource Settings/build");
}

BuildSettings& BuildSettings::Current() { return engine::World::Current().Extension<BuildSettings>(); }

// JSON that is not an object, such as an array, also returns false, before any field has changed.
// A key of the wrong type is skipped and does not make the read fail.
bool BuildSettings::Read(const std::string& jsonText) {
  const auto parsed = engine::JsonRecord::Parse(jsonText);
  if (!parsed || !parsed->is_object()) return false;
  const engine::Json& json = *parsed;
  ReadString(json, "displayTitle", displayTitle);
  ReadString(json, "storePagePrefix", storePagePrefix);
  ReadString(json, "storePageUrl", storePageUrl);
  ReadString(json, "privacyPolicyUrl", privacyPolicyUrl);
  ReadString(json, "leaderboardId", leaderboardId);
  ReadString(json, "leaderboardServer", leaderboardServer);
  ReadString(json, "bannerText", bannerText);
  if (json.contains("advertising") && json["advertising"].is_boolean()) advertising = json["advertising"].get<bool>();
  ReadNumber(json, "rewardedSeconds", rewardedSeconds);
  ReadNumber(json, "bannerHeight", bannerHeight);
  if (json.contains("rating") && json["rating"].is_object()) {
    ReadNumber(json["rating"], "minEvents", ratingMinEvents);
    ReadNumber(json["rating"], "minDays", ratingMinDays);
  }
  if (json.contains("houseCards") && json["houseCards"].is_array()) {
    // The list is replaced, not extended: an empty array removes the cards held so far, a missing
    // key keeps them.
    houseCards.clear();
    for (const engine::Json& card : json["houseCards"]) {
      if (!card.is_object()) continue;
      HouseCard house;
      ReadString(card, "sprite", house.sprite);
      ReadString(card, "title", house.title);
      ReadString(card, "text", house.text);
      houseCards.push_back(std::move(house));
    }
  }
  return true;
}

}  // namespace services
