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

std::string DumpPrefsJson(const PrefsTable& table) {
  engine::Json dump = engine::Json::object();
  for (const auto& [key, value] : table) {
    dump[key] = engine::Json{{"type", std::string(TypeName(TypeOf(value)))}, {"value", ValueJson(value)}};
  }
  return dump.dump(2, ' ', false, engine::Json::error_handler_t::replace);
}

}  // namespace Utilities
