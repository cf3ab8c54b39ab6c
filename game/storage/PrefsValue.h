#pragma once
// A preference value and the six types it can carry. The type travels with the value into
// the file under its type name, so every value has a canonical text form and every type a
// parser for that form; the typed getters of the store convert between types through them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace Utilities {

// The alternatives are in the order of PrefsType.
using PrefsValue = std::variant<std::string, std::int32_t, bool, float, std::int64_t, double>;

enum class PrefsType { String, Int32, Boolean, Single, Int64, Double };

// "System.String", "System.Int32", ... as written in the file.
std::string_view TypeName(PrefsType type);
PrefsType TypeOf(const PrefsValue& value);
// The type whose name is exactly typeName (case-sensitive), if any.
std::optional<PrefsType> FindType(std::string_view typeName);

// The value's ordinary text form: decimal integers, "True"/"False", the shortest decimal text
// of a float that reads back to the same number ("." as decimal point; "Infinity",
// "-Infinity" and "NaN" for the special values), text unchanged.
std::string TextForm(const PrefsValue& value);

// Parses a text form as the given type; nothing when the text is not a value of that type.
// Booleans accept "True" and "False" in any letter case; integers must fit their width.
std::optional<PrefsValue> GetTypeValue(PrefsType type, std::string_view text);

}  // namespace Utilities
