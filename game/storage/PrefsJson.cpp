#include "game/storage/PrefsJson.h"

#include <cmath>

#include "platform/engine/Json.h"

namespace Utilities {

namespace {

engine::Json ValueJson(const PrefsValue& value) {
  switch (TypeOf(value)) {
    case PrefsType::String: return std::get<std::string>(value);
    case PrefsType::Int32: return std::get<std::int32_t>(value);
    case PrefsType::Boolean: return std::get<bool>(value);
    case PrefsType::Int64: return std::get<std::int64_t>(value);
    case PrefsType::Single:
    case PrefsType::Double: {
      // Through the text form, so that a float 0.1 shows as 0.1 and not as its double widening.
      const std::string text = TextForm(value);
      const double number = std::get<double>(*GetTypeValue(PrefsType::Double, text));
      if (!std::isfinite(number)) return text;
      return number;
    }
  }
  return nullptr;
}

}  // namespace

// Written entry by entry: inserting into an ordered JSON object searches it linearly, which
// made a dump of many keys take quadratic time. The text is what dump(2) of that object gives.
std::string DumpPrefsJson(const PrefsTable& table) {
  if (table.empty()) return "{}";
  std::string text = "{";
  bool first = true;
  for (const auto& [key, value] : table) {
    text += first ? "\n  " : ",\n  ";
    first = false;
    text += engine::Json(key).dump(-1, ' ', false, engine::Json::error_handler_t::replace);
    text += ": {\n    \"type\": \"";
    text += TypeName(TypeOf(value));
    text += "\",\n    \"value\": ";
    text += ValueJson(value).dump(-1, ' ', false, engine::Json::error_handler_t::replace);
    text += "\n  }";
  }
  text += "\n}";
  return text;
}

}  // namespace Utilities
