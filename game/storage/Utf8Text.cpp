#include "game/storage/Utf8Text.h"

namespace Utilities {

namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
constexpr std::string_view REPLACEMENT_CHARACTER = "\xEF\xBF\xBD";

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the well-formed sequence starting at bytes[at] and whether it is complete.
// An ill-formed one is as long as its longest valid prefix (at least one byte), so a
// truncated character becomes a single U+FFFD. The ranges of the second byte exclude
// overlong forms, surrogates and values past U+10FFFF.
struct Sequence {
  std::size_t length;
  bool valid;
};

Sequence ReadSequence(std::string_view bytes, std::size_t at) {
  const auto lead = static_cast<unsigned char>(bytes[at]);
  if (lead < 0x80) return {1, true};
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {1, false};
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (at + i >= bytes.size()) return {i, false};
    const auto next = static_cast<unsigned char>(bytes[at + i]);
    const bool fits = i == 1 ? (next >= low && next <= high) : IsContinuation(next);
    if (!fits) return {i, false};
  }
  return {length, true};
}

}  // namespace

std::string DecodeUtf8Text(std::string_view bytes) {
  if (bytes.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK) bytes.remove_prefix(BYTE_ORDER_MARK.size());
  std::string text;
  text.reserve(bytes.size());
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t ascii = at;
    while (ascii < bytes.size() && static_cast<unsigned char>(bytes[ascii]) < 0x80) ++ascii;
    text.append(bytes.data() + at, ascii - at);
    at = ascii;
    if (at == bytes.size()) break;
    const Sequence sequence = ReadSequence(bytes, at);
    if (sequence.valid) text.append(bytes.data() + at, sequence.length);
    else text += REPLACEMENT_CHARACTER;
    at += sequence.length;
  }
  return text;
}

}  // namespace Utilities
