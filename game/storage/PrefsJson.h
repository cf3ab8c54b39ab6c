#pragma once
// The preference table as JSON for people and tools: an object with one member per key, in
// key order, each {"type": <type name>, "value": <value>}. Integers and booleans are JSON
// integers and booleans, finite floats JSON numbers (their shortest text form), everything
// else a JSON string; invalid UTF-8 in a string shows as U+FFFD.

#include <string>

#include "game/storage/PrefsFormat.h"

namespace Utilities {

std::string DumpPrefsJson(const PrefsTable& table);

}  // namespace Utilities
