#pragma once
// Reading text files as UTF-8: whatever bytes a file holds, the store works on valid UTF-8,
// as a platform text decoder would hand it over. Invalid sequences become U+FFFD.

#include <string>
#include <string_view>

namespace Utilities {

// Replaces each ill-formed UTF-8 sequence (a stray byte, a truncated character, an overlong
// form, a surrogate, a code point above U+10FFFF) with one U+FFFD, as Unicode recommends, and
// drops a leading byte-order mark.
std::string DecodeUtf8Text(std::string_view bytes);

}  // namespace Utilities
