#include "game/storage/PrefsFormat.h"

#include <vector>

#include "platform/engine/Debug.h"

namespace Utilities {

namespace {

constexpr std::string_view ENTRY_SEPERATOR = " ; ";
constexpr std::string_view FIELD_SEPERATOR = " : ";

bool IsSeperator(char c, std::string_view seperators) { return seperators.find(c) != std::string_view::npos; }

}  // namespace

std::string EscapeNonSeperators(std::string_view inputToEscape, std::string_view seperators) {
  std::string escaped;
  escaped.reserve(inputToEscape.size() + inputToEscape.size() / 8 + 8);
  for (char c : inputToEscape) {
    if (c == '\\' || IsSeperator(c, seperators)) escaped += '\\';
    escaped += c;
  }
  return escaped;
}

std::string DeEscapeNonSeperators(std::string_view inputToDeEscape, std::string_view seperators) {
  // One pass that gives the same result as the two steps in sequence: the first step drops
  // each backslash that stands before a separator; its output is fed straight into the
  // backslash-pair collapse of the second step.
  std::string text;
  text.reserve(inputToDeEscape.size());
  bool pendingBackslash = false;
  const std::size_t size = inputToDeEscape.size();
  for (std::size_t i = 0; i < size; ++i) {
    const char c = inputToDeEscape[i];
    if (c == '\\') {
      if (i + 1 < size && IsSeperator(inputToDeEscape[i + 1], seperators)) continue;
      if (pendingBackslash) text += '\\';
      pendingBackslash = !pendingBackslash;
      continue;
    }
    if (pendingBackslash) {
      text += '\\';
      pendingBackslash = false;
    }
    text += c;
  }
  if (pendingBackslash) text += '\\';
  return text;
}

std::string Serialize(const PrefsTable& table) {
  std::string serializedOutput;
  bool first = true;
  for (const auto& [key, value] : table) {
    if (!first) serializedOutput += ENTRY_SEPERATOR;
    first = false;
    serializedOutput += EscapeNonSeperators(key, seperators);
    serializedOutput += FIELD_SEPERATOR;
    serializedOutput += EscapeNonSeperators(TextForm(value), seperators);
    serializedOutput += FIELD_SEPERATOR;
    serializedOutput += TypeName(TypeOf(value));
  }
  return serializedOutput;
}

namespace {

// Splits at every occurrence of separator, scanning left to right.
void SplitInto(std::string_view text, std::string_view separator, std::vector<std::string_view>& pieces) {
  pieces.clear();
  std::size_t start = 0;
  while (true) {
    const std::size_t found = text.find(separator, start);
    if (found == std::string_view::npos) break;
    pieces.push_back(text.substr(start, found - start));
    start = found + separator.size();
  }
  pieces.push_back(text.substr(start));
}

}  // namespace

PrefsTable Deserialize(std::string_view serializedInput) {
  PrefsTable table;
  std::vector<std::string_view> entries;
  std::vector<std::string_view> fields;
  SplitInto(serializedInput, ENTRY_SEPERATOR, entries);
  for (std::string_view entry : entries) {
    if (entry.empty()) continue;
    SplitInto(entry, FIELD_SEPERATOR, fields);
    if (fields.size() != 3) {
      engine::Debug::LogWarning("PlayerPrefs::Deserialize() parameterContent has " + std::to_string(fields.size()) +
                                " elements");
      if (fields.size() < 3) continue;
    }
    const std::string_view typeName = fields[2];
    const std::optional<PrefsType> type = FindType(typeName);
    if (!type) {
      engine::Debug::LogError("Unsupported type: " + std::string(typeName));
      continue;
    }
    std::string key = DeEscapeNonSeperators(fields[0], seperators);
    std::optional<PrefsValue> value = GetTypeValue(*type, DeEscapeNonSeperators(fields[1], seperators));
    if (!value) {
      engine::Debug::LogWarning("PlayerPrefs::Deserialize() skipped \"" + key + "\": its value is not a " +
                                std::string(typeName));
      continue;
    }
    table.insert_or_assign(std::move(key), std::move(*value));
  }
  return table;
}

}  // namespace Utilities
