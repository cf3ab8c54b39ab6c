#pragma once
// JSON for plain records: members keep their order, output is pretty-printed with four
// spaces, and a missing or mistyped member reads as 0, false or empty instead of failing.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine {

using Json = nlohmann::ordered_json;

namespace JsonRecord {
std::optional<Json> Parse(const std::string& text);
std::string ToPretty(const Json& value);
std::string ToCompact(const Json& value);
int GetInt(const Json& object, const char* key);
float GetFloat(const Json& object, const char* key);
bool GetBool(const Json& object, const char* key);
std::string GetString(const Json& object, const char* key);
// The member as an array, or an empty array when missing or not an array.
const Json& GetArray(const Json& object, const char* key);
}  // namespace JsonRecord

}  // namespace engine
