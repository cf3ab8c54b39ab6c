#pragma once
// The text form of the whole preference table: one line of entries joined by " ; ", each
// entry "key : value : type name" with key and value escaped so that ";" and ":" inside them
// always follow a backslash. The three-character separators can then occur only as the
// format's own, and escaping followed by de-escaping gives back any text unchanged.

#include <map>
#include <string>
#include <string_view>

#include "game/storage/PrefsValue.h"

namespace Utilities {

// Keys compare exactly (byte-wise, case-sensitive); the ordered map makes files and dumps
// come out in key order, which readers must not rely on but people find easier to read.
using PrefsTable = std::map<std::string, PrefsValue, std::less<>>;

constexpr char PARAMETERS_SEPERATOR = ';';
constexpr char KEY_VALUE_SEPERATOR = ':';
// The characters escaped inside keys and values, in the order the rules apply them.
constexpr std::string_view seperators = ";:";

// Doubles every backslash, then puts a backslash before every separator character.
std::string EscapeNonSeperators(std::string_view inputToEscape, std::string_view seperators);
// Turns every backslash-plus-separator pair into the bare separator, then every pair of
// backslashes into one backslash (applied to the result of the first step).
std::string DeEscapeNonSeperators(std::string_view inputToDeEscape, std::string_view seperators);

std::string Serialize(const PrefsTable& table);

// Reads every entry that can be read and skips the rest, logging why: an entry with fewer
// than three fields, a type name outside the six, a value that does not parse as its type.
// An entry with more than three fields uses the first three. A later duplicate key wins.
PrefsTable Deserialize(std::string_view serializedInput);

// A file's (deciphered) bytes as the store reads them: decoded as UTF-8 text (a byte-order
// mark the writer did not write is dropped), one trailing line break ignored, then Deserialize.
PrefsTable ReadFileContent(std::string_view bytes);

}  // namespace Utilities
