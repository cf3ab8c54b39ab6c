/*
 * Converts preference values to text and back. A type's enum number, its index in the variant and
 * its position in the name table are the same number, so casts and array positions do the mapping.
 * TextForm writes a value, and GetTypeValue picks the parser for the requested type. The number
 * parsers must use up the whole text, and they report failure as an empty optional.
 */
#include "game/storage/PrefsValue.h"

#include <array>
#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <limits>
#include <locale>
#include <sstream>

namespace Utilities {

namespace {

// Must stay in the order of PrefsType: a swapped pair would make files name the wrong type for
// their values.
constexpr std::array<std::string_view, 6> TYPE_NAMES = {
    "System.String", "System.Int32", "System.Boolean", "System.Single", "System.Int64", "System.Double"};

// Folds only A to Z, so the result does not depend on the process locale.
bool EqualsIgnoringCase(std::string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    char w = word[i];
    if (w >= 'A' && w <= 'Z') w = static_cast<char>(w - 'A' + 'a');
    if (c != w) return false;
  }
  return true;
}

// "+5" gives 5, while "+-5" keeps its plus and fails. "12 " fails because parsing stops before the
// end, and "3000000000" is out of range for 32 bits but parses as 64.
template <class Integer>
std::optional<Integer> ParseInteger(std::string_view text) {
  // A leading "+" is accepted as in hand-edited files; from_chars itself takes only "-".
  if (text.size() > 1 && text[0] == '+' && text[1] >= '0' && text[1] <= '9') text.remove_prefix(1);
  Integer value{};
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

// The special words are matched first because the check on the first character below would turn
// them away.
template <class Real>
std::optional<Real> ParseReal(std::string_view text) {
  if (EqualsIgnoringCase(text, "Infinity") || EqualsIgnoringCase(text, "inf")) return std::numeric_limits<Real>::infinity();
  if (EqualsIgnoringCase(text, "-Infinity") || EqualsIgnoringCase(text, "-inf")) return -std::numeric_limits<Real>::infinity();
  if (EqualsIgnoringCase(text, "NaN")) return std::numeric_limits<Real>::quiet_NaN();
  // Streams with the classic locale: "." is the decimal point whatever the process locale.
  // Floating-point from_chars is not available on every standard library we build with.
  if (text.empty() || !(text[0] == '-' || text[0] == '+' || text[0] == '.' || (text[0] >= '0' && text[0] <= '9'))) {
    // Leading blanks are refused here; the stream would skip them and accept " 5".
    return std::nullopt;
  }
  std::istringstream stream{std::string(text)};
  stream.imbue(std::locale::classic());
  Real value{};
  stream >> value;
  // fail() has to be asked first, since peek() on a stream already at its end sets the fail bit
  // itself. The peek refuses leftovers, such as the blank in "1.5 ".
  if (stream.fail() || stream.peek() != std::istringstream::traits_type::eof()) return std::nullopt;
  return value;
}

// Formats in the value's own width, so a float 0.1 gives "0.1" and not the digits of its widening
// to double. The special values get words that ParseReal accepts.
template <class Real>
std::string RealText(Real value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  return fmt::format("{}", value);
}

}  // namespace

std::string_view TypeName(PrefsType type) { return TYPE_NAMES[static_cast<std::size_t>(type)]; }

PrefsType TypeOf(const PrefsValue& value) { return static_cast<PrefsType>(value.index()); }

std::optional<PrefsType> FindType(std::string_view typeName) {
  for (std::size_t i = 0; i < TYPE_NAMES.size(); ++i) {
    if (TYPE_NAMES[i] == typeName) return static_cast<PrefsType>(i);
  }
  return std::nullopt;
}

std::string TextForm(const PrefsValue& value) {
  switch (TypeOf(value)) {
    case PrefsType::String: return std::get<std::string>(value);
    case PrefsType::Int32: return std::to_string(std::get<std::int32_t>(value));
    case PrefsType::Boolean: return std::get<bool>(value) ? "True" : "False";
    case PrefsType::Single: return RealText(std::get<float>(value));
    case PrefsType::Int64: return std::to_string(std::get<std::int64_t>(value));
    case PrefsType::Double: return RealText(std::get<double>(value));
  }
  return {};
}

std::optional<PrefsValue> GetTypeValue(PrefsType type, std::string_view text) {
  // Names the variant alternative from the parser's own result type, so the stored type is the
  // requested one and never depends on an implicit conversion.
  auto wrap = [](auto parsed) -> std::optional<PrefsValue> {
    if (!parsed) return std::nullopt;
    return PrefsValue(std::in_place_type<typename decltype(parsed)::value_type>, *parsed);
  };
  switch (type) {
    case PrefsType::String: return PrefsValue(std::in_place_type<std::string>, text);
    case PrefsType::Int32: return wrap(ParseInteger<std::int32_t>(text));
    case PrefsType::Boolean:
      if (EqualsIgnoringCase(text, "True")) return PrefsValue(std::in_place_type<bool>, true);
      if (EqualsIgnoringCase(text, "False")) return PrefsValue(std::in_place_type<bool>, false);
      return std::nullopt;
    // Parsed directly as float, so "1e39" gives nothing here although it is a valid Double.
    case PrefsType::Single: return wrap(ParseReal<float>(text));
    case PrefsType::Int64: return wrap(ParseInteger<std::int64_t>(text));
    case PrefsType::Double: return wrap(ParseReal<double>(text));
  }
  return std::nullopt;
}

}  // namespace Utilities
