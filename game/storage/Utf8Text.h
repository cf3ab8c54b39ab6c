#pragma once
// Reading text files as UTF-8: whatever bytes a file holds, the store works on valid UTF-8,
// as a platform text decoder would hand it over. Invalid sequences become U+FFFD.

#include <string>
#include <string_view>

namespace Utilities {

// Replaces every ill-formed UTF-8 sequence (stray or truncated bytes, overlong forms,
// surrogates, code points above U+10FFFF) with U+FFFD and drops a leading byte-order mark.
std::string DecodeUtf8Text(std::string_view bytes);

}  // namespace Utilities
