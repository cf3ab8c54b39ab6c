#include "game/storage/PrefsFormat.h"

#include <algorithm>
#include <array>
#include <vector>

#include "game/storage/Utf8Text.h"
#include "platform/engine/Debug.h"

namespace Utilities {

namespace {

constexpr std::string_view ENTRY_SEPERATOR = " ; ";
constexpr std::string_view FIELD_SEPERATOR = " : ";
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// A damaged file can hold a million bad entries: each kind of problem is logged the first
// time as it is, and how many more of that kind there were is logged once at the end.
class ProblemLog {
 public:
  enum Kind { FieldCount, UnsupportedType, BadValue, KIND_COUNT };

  void Report(Kind kind, engine::LogLevel level, const std::string& message) {
    if (counts_[kind]++ == 0) Emit(level, message);
  }

  void LogMoreCounts() const {
    static constexpr const char* kNouns[KIND_COUNT] = {"entries with a wrong number of fields",
                                                       "entries of an unsupported type",
                                                       "values that do not parse as their type"};
    for (int kind = 0; kind < KIND_COUNT; ++kind) {
      if (counts_[kind] <= 1) continue;
      Emit(kind == UnsupportedType ? engine::LogLevel::Error : engine::LogLevel::Warning,
           "PlayerPrefs::Deserialize() " + std::to_string(counts_[kind] - 1) + " more " + kNouns[kind]);
    }
  }

 private:
  static void Emit(engine::LogLevel level, const std::string& message) {
    if (level == engine::LogLevel::Error) engine::Debug::LogError(message);
    else engine::Debug::LogWarning(message);
  }
  std::size_t counts_[KIND_COUNT] = {};
};

bool IsSeperator(char c, std::string_view seperators) { return seperators.find(c) != std::string_view::npos; }

// The first " X " at or after start, found through its middle character: saved games are
// pretty-printed JSON, mostly blanks, where searching for the blank would stop everywhere.
std::size_t FindSeparator(std::string_view text, char middle, std::size_t start) {
  for (std::size_t at = text.find(middle, start + 1); at != std::string_view::npos; at = text.find(middle, at + 1)) {
    if (at + 1 >= text.size()) break;
    if (text[at - 1] == ' ' && text[at + 1] == ' ') return at - 1;
  }
  return std::string_view::npos;
}

// Splits at every " X ", scanning left to right.
void SplitInto(std::string_view text, char middle, std::vector<std::string_view>& pieces) {
  pieces.clear();
  std::size_t start = 0;
  while (true) {
    const std::size_t found = FindSeparator(text, middle, start);
    if (found == std::string_view::npos) break;
    pieces.push_back(text.substr(start, found - start));
    start = found + 3;
  }
  pieces.push_back(text.substr(start));
}

}  // namespace

std::string EscapeNonSeperators(std::string_view inputToEscape, std::string_view seperators) {
  std::array<bool, 256> special{};
  special[static_cast<unsigned char>('\\')] = true;
  for (char c : seperators) special[static_cast<unsigned char>(c)] = true;
  std::string escaped;
  escaped.reserve(inputToEscape.size() + inputToEscape.size() / 8 + 8);
  std::size_t runStart = 0;
  for (std::size_t i = 0; i < inputToEscape.size(); ++i) {
    if (!special[static_cast<unsigned char>(inputToEscape[i])]) continue;
    escaped.append(inputToEscape, runStart, i - runStart);
    escaped += '\\';
    runStart = i;
  }
  escaped.append(inputToEscape, runStart);
  return escaped;
}

std::string DeEscapeNonSeperators(std::string_view inputToDeEscape, std::string_view seperators) {
  // One pass that gives the same result as the two steps in sequence: the first step drops
  // each backslash that stands before a separator; its output is fed straight into the
  // backslash-pair collapse of the second step. Text between backslashes is copied whole.
  std::string text;
  text.reserve(inputToDeEscape.size());
  bool pendingBackslash = false;
  const std::size_t size = inputToDeEscape.size();
  std::size_t at = 0;
  while (at < size) {
    const std::size_t backslash = std::min(inputToDeEscape.find('\\', at), size);
    if (backslash > at) {
      if (pendingBackslash) text += '\\';
      pendingBackslash = false;
      text.append(inputToDeEscape, at, backslash - at);
    }
    if (backslash == size) break;
    at = backslash + 1;
    if (at < size && IsSeperator(inputToDeEscape[at], seperators)) continue;
    if (pendingBackslash) text += '\\';
    pendingBackslash = !pendingBackslash;
  }
  if (pendingBackslash) text += '\\';
  return text;
}

std::string Serialize(const PrefsTable& table) {
  std::string serializedOutput;
  // Readers drop a byte-order mark at the start of the file, so a first key that begins with
  // U+FEFF would come back renamed: an empty entry ahead of it, which readers skip, keeps it.
  if (!table.empty() && table.begin()->first.rfind(BYTE_ORDER_MARK, 0) == 0) serializedOutput += ENTRY_SEPERATOR;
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

PrefsTable Deserialize(std::string_view serializedInput) {
  PrefsTable table;
  ProblemLog problems;
  std::vector<std::string_view> entries;
  std::vector<std::string_view> fields;
  SplitInto(serializedInput, PARAMETERS_SEPERATOR, entries);
  for (std::string_view entry : entries) {
    if (entry.empty()) continue;
    SplitInto(entry, KEY_VALUE_SEPERATOR, fields);
    if (fields.size() != 3) {
      problems.Report(ProblemLog::FieldCount, engine::LogLevel::Warning,
                      "PlayerPrefs::Deserialize() parameterContent has " + std::to_string(fields.size()) + " elements");
      if (fields.size() < 3) continue;
    }
    const std::string_view typeName = fields[2];
    const std::optional<PrefsType> type = FindType(typeName);
    if (!type) {
      problems.Report(ProblemLog::UnsupportedType, engine::LogLevel::Error, "Unsupported type: " + std::string(typeName));
      continue;
    }
    std::string key = DeEscapeNonSeperators(fields[0], seperators);
    std::optional<PrefsValue> value = GetTypeValue(*type, DeEscapeNonSeperators(fields[1], seperators));
    if (!value) {
      problems.Report(ProblemLog::BadValue, engine::LogLevel::Warning,
                      "PlayerPrefs::Deserialize() skipped \"" + key + "\": its value is not a " + std::string(typeName));
      continue;
    }
    table.insert_or_assign(std::move(key), std::move(*value));
  }
  problems.LogMoreCounts();
  return table;
}

PrefsTable ReadFileContent(std::string_view bytes) {
  std::string text = DecodeUtf8Text(bytes);
  if (!text.empty() && text.back() == '\n') {
    text.pop_back();
    if (!text.empty() && text.back() == '\r') text.pop_back();
  }
  return Deserialize(text);
}

}  // namespace Utilities
