// The preference file reader, plain and enciphered: whatever bytes a file holds, reading them
// must not crash, and the table read must come back unchanged through a write and a read, as
// the next start would see it; its JSON dump must be valid JSON.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/QuietLogs.h"
#include "game/storage/PrefsCipher.h"
#include "game/storage/PrefsFormat.h"
#include "game/storage/PrefsJson.h"
#include "platform/engine/Json.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// Same keys, types and text forms (NaN compares unequal to itself, its text does not).
bool SameTable(const Utilities::PrefsTable& a, const Utilities::PrefsTable& b) {
  if (a.size() != b.size()) return false;
  for (auto left = a.begin(), right = b.begin(); left != a.end(); ++left, ++right) {
    if (left->first != right->first || left->second.index() != right->second.index()) return false;
    if (Utilities::TextForm(left->second) != Utilities::TextForm(right->second)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLogs();
  if (size == 0) return 0;
  const bool enciphered = data[0] & 1;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  static const Utilities::PrefsCipherKey key = Utilities::BuildCipherKey("bV4t", "7f3a9c0e");

  Utilities::PrefsTable table;
  if (enciphered) {
    // A damaged enciphered file, then a sound one holding these bytes.
    if (std::optional<std::string> plain = Utilities::Decrypt(bytes, key)) Utilities::ReadFileContent(*plain);
    const std::optional<std::string> back = Utilities::Decrypt(Utilities::Encrypt(bytes, key), key);
    Check(back && *back == bytes);
    table = Utilities::ReadFileContent(*back);
  } else {
    table = Utilities::ReadFileContent(bytes);
  }

  const std::string written = Utilities::Serialize(table);
  Check(SameTable(Utilities::ReadFileContent(written), table));
  const std::optional<engine::Json> dump = engine::JsonRecord::Parse(Utilities::DumpPrefsJson(table));
  Check(dump && dump->is_object() && dump->size() == table.size());
  return 0;
}
