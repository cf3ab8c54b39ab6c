/*
 * Reads and writes JSON records so that bad data never stops the caller. Text goes through Parse
 * first, which turns malformed input into an empty optional. The typed getters then look a key up
 * through one shared helper that returns null for a missing key or a non-object, and each falls
 * back to a neutral value when the type does not match.
 */
#include "platform/engine/Json.h"

#include <limits>

namespace engine::JsonRecord {

std::optional<Json> Parse(const std::string& text) {
  Json parsed = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded()) return std::nullopt;
  return parsed;
}

// The replace handler swaps invalid UTF-8 in a string for the replacement character; the default
// handler would throw.
std::string ToPretty(const Json& value) { return value.dump(4, ' ', false, Json::error_handler_t::replace); }

std::string ToCompact(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

namespace {
const Json* Member(const Json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}
}  // namespace

int GetInt(const Json& object, const char* key) {
  const Json* member = Member(object, key);
  if (!member || !member->is_number()) return 0;
  // Reading as double accepts whole and fractional numbers alike and lets the range be tested
  // before the cast, which would be undefined outside it. The cast truncates, so 2.9 gives 2 and
  // -2.9 gives -2, while 3000000000 gives 0.
  double value = member->get<double>();
  if (!(value >= -2147483648.0 && value <= 2147483647.0)) return 0;
  return static_cast<int>(value);
}

float GetFloat(const Json& object, const char* key) {
  const Json* member = Member(object, key);
  if (!member || !member->is_number()) return 0.0f;
  // Like an integer out of range, a number no float can hold reads as 0.
  const double value = member->get<double>();
  if (!(value >= -std::numeric_limits<float>::max() && value <= std::numeric_limits<float>::max())) return 0.0f;
  return static_cast<float>(value);
}

bool GetBool(const Json& object, const char* key) {
  const Json* member = Member(object, key);
  return member && member->is_boolean() && member->get<bool>();
}

std::string GetString(const Json& object, const char* key) {
  const Json* member = Member(object, key);
  return member && member->is_string() ? member->get<std::string>() : std::string();
}

// The result refers into `object`, or to one shared empty array, so it must not outlive `object`.
const Json& GetArray(const Json& object, const char* key) {
  static const Json empty = Json::array();
  const Json* member = Member(object, key);
  return member && member->is_array() ? *member : empty;
}

}  // namespace engine::JsonRecord
