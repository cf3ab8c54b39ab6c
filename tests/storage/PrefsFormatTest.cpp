// The file format on its own: escaping, value text forms, and reading and writing whole lines.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "game/storage/PrefsFormat.h"
#include "PrefsTestSupport.h"
#include "game/storage/PlayerPrefs.h"
#include "game/storage/PrefsJson.h"

namespace {

using prefs_test::PrefsTest;
using prefs_test::ReadBytes;
using prefs_test::WriteBytes;
using Utilities::PlayerPrefs;
using Utilities::PrefsTable;
using Utilities::PrefsType;
using Utilities::PrefsValue;

// Texts that mix the separator characters, the separators themselves and backslashes.
const std::vector<std::string> TRICKY_TEXTS = {
    "",          ";",        ":",       "\\",         "\\\\",      "\\;",        "\\:",         " ; ",
    " : ",       "a ; b",    "a : b",   "a \\; b",    "\\ : ",     " \\ ; \\",   ";;::\\\\;",   "trailing ",
    " leading",  "   ",      "end\\",   "{\"a\": 1}", "x\\\\:y",   "\xC3\xA9t\xC3\xA9 \xE2\x9C\x93",
};

// Escaping works on single characters, not on the three-character separators: a backslash is
// doubled, and a ';' or ':' gets a backslash in front whether or not blanks surround it. The
// two-character input \; comes out as \\\; because its backslash becomes two and its semicolon
// brings one of its own.
TEST(PrefsEscapingTest, EscapesAsTheRulesSay) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"plain", "plain"},      {":", "\\:"},        {";", "\\;"},
      {"\\", "\\\\"},          {"\\;", "\\\\\\;"},  {"{\"score\": 5}", "{\"score\"\\: 5}"},
      {" ; ", " \\; "},        {"a\\b:c", "a\\\\b\\:c"},
  };
  for (const auto& [input, escaped] : cases) {
    EXPECT_EQ(Utilities::EscapeNonSeperators(input, Utilities::seperators), escaped) << input;
  }
}

TEST(PrefsEscapingTest, DeEscapingUndoesEscapingForAnyText) {
  for (const std::string& text : TRICKY_TEXTS) {
    const std::string escaped = Utilities::EscapeNonSeperators(text, Utilities::seperators);
    // After escaping, a ';' or ':' has a backslash on its left where a separator has a blank, so
    // neither separator can occur inside a field. This is what lets a reader split on the raw
    // separators first and de-escape the pieces afterwards.
    EXPECT_EQ(escaped.find(" ; "), std::string::npos) << text;
    EXPECT_EQ(escaped.find(" : "), std::string::npos) << text;
    EXPECT_EQ(Utilities::DeEscapeNonSeperators(escaped, Utilities::seperators), text) << text;
  }
}

// Also on text no escaping produced (hand-edited files): the same result as applying the
// rules as literal replace-all passes in their order.
TEST(PrefsEscapingTest, MatchesTheLiteralRulesOnRandomText) {
  // The fixed seed gives the same 5000 texts on every run, so a failure can be repeated. Three of
  // the alphabet's seven characters are backslashes, which makes runs of them before a ';' or ':'
  // common, and there the order of the passes decides the result.
  std::mt19937 random(20240611);
  const std::string alphabet = "\\\\\\;: a";
  for (int round = 0; round < 5000; ++round) {
    std::string text;
    const int length = static_cast<int>(random() % 12);
    for (int i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
    ASSERT_EQ(Utilities::EscapeNonSeperators(text, Utilities::seperators), prefs_test::LiteralEscape(text)) << text;
    // De-escaping gets the raw random text, not the escaped one, so it also meets lone backslashes
    // before an 'a' or at the end; these match no rule and have to stay in place.
    ASSERT_EQ(Utilities::DeEscapeNonSeperators(text, Utilities::seperators), prefs_test::LiteralDeEscape(text)) << text;
  }
}

// A text has to be a complete value of its type or the result is nullopt: a leading blank, a
// trailing letter or a decimal comma is refused, not skipped. Int32 accepts a leading plus and its
// minimum -2147483648 but refuses 2147483648, one above its maximum. Booleans ignore case but
// refuse "1" and "yes". A string is taken as it stands, blanks and separators included.
TEST(PrefsValueTest, ParsesTextFormsByType) {
  struct Case {
    PrefsType type;
    std::string text;
    std::optional<PrefsValue> expected;
  };
  const std::vector<Case> cases = {
      {PrefsType::Int32, "42", PrefsValue(std::int32_t{42})},
      {PrefsType::Int32, "-2147483648", PrefsValue(std::numeric_limits<std::int32_t>::min())},
      {PrefsType::Int32, "+7", PrefsValue(std::int32_t{7})},
      {PrefsType::Int32, "2147483648", std::nullopt},
      {PrefsType::Int32, "1.5", std::nullopt},
      {PrefsType::Int32, " 1", std::nullopt},
      {PrefsType::Int32, "", std::nullopt},
      {PrefsType::Int64, "-9223372036854775808", PrefsValue(std::numeric_limits<std::int64_t>::min())},
      {PrefsType::Int64, "9223372036854775808", std::nullopt},
      {PrefsType::Boolean, "True", PrefsValue(true)},
      {PrefsType::Boolean, "tRUE", PrefsValue(true)},
      {PrefsType::Boolean, "false", PrefsValue(false)},
      {PrefsType::Boolean, "FALSE", PrefsValue(false)},
      {PrefsType::Boolean, "1", std::nullopt},
      {PrefsType::Boolean, "yes", std::nullopt},
      {PrefsType::Single, "0.5", PrefsValue(0.5f)},
      {PrefsType::Single, "-1e3", PrefsValue(-1000.0f)},
      {PrefsType::Single, "1,5", std::nullopt},
      {PrefsType::Double, "2.25", PrefsValue(2.25)},
      {PrefsType::Double, "abc", std::nullopt},
      {PrefsType::Double, "1.0x", std::nullopt},
      {PrefsType::String, " any : text ", PrefsValue(std::string(" any : text "))},
  };
  for (const Case& c : cases) {
    // Equality covers the held type as well as the number, so an Int64 returned where an Int32 is
    // expected fails even if both are 42.
    EXPECT_EQ(Utilities::GetTypeValue(c.type, c.text), c.expected) << Utilities::TypeName(c.type) << " " << c.text;
  }
}

TEST(PrefsValueTest, FloatTextFormsReadBackToTheSameBits) {
  // These values are easy to lose in text: 1e-40f is subnormal, 3.4028235e38f is the largest
  // finite float, 0.1f and one third have no exact binary form, and -0.0f differs from zero by its
  // sign bit alone.
  const std::vector<float> singles = {0.1f, -0.0f, 1e-40f, 3.4028235e38f, 123456.789f, 1.0f / 3.0f,
                                      std::numeric_limits<float>::infinity()};
  for (float value : singles) {
    const std::string text = Utilities::TextForm(PrefsValue(value));
    EXPECT_EQ(text.find(','), std::string::npos) << text;
    const float back = std::get<float>(*Utilities::GetTypeValue(PrefsType::Single, text));
    // The bytes are compared because -0.0f == 0.0f is true, so a lost sign would pass an ordinary
    // equality check.
    EXPECT_EQ(std::memcmp(&back, &value, sizeof value), 0) << text;
  }
  const std::vector<double> doubles = {0.1, -2.5e-300, 1.7976931348623157e308, 1.0 / 3.0,
                                       -std::numeric_limits<double>::infinity()};
  for (double value : doubles) {
    const std::string text = Utilities::TextForm(PrefsValue(value));
    const double back = std::get<double>(*Utilities::GetTypeValue(PrefsType::Double, text));
    EXPECT_EQ(std::memcmp(&back, &value, sizeof value), 0) << text;
  }
  // A NaN is unequal even to itself, so the round trip is checked with isnan and its exact bits
  // are left open.
  const std::string nan = Utilities::TextForm(PrefsValue(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_TRUE(std::isnan(std::get<double>(*Utilities::GetTypeValue(PrefsType::Double, nan))));
  EXPECT_EQ(Utilities::TextForm(PrefsValue(true)), "True");
  EXPECT_EQ(Utilities::TextForm(PrefsValue(std::int32_t{-12})), "-12");
}

TEST_F(PrefsTest, HandWrittenFileReadsBackAndFlushesForAnyReader) {
  // Written by hand from the format: escaped fields, " : " between fields, " ; " between
  // entries, in no particular order.
  WriteBytes(PlainFile(),
             "semi\\;colon : a \\; b : System.String ; "
             "back\\\\slash : C\\:\\\\Games\\\\ : System.String ; "
             " spaced key  :  spaced value  : System.String ; "
             "sep \\; inside \\: key : x \\: y \\; z : System.String ; "
             "empty :  : System.String ; "
             "\\\\\\; : \\\\\\: : System.String ; "
             "BEST0808 : 1440 : System.Int32 ; "
             "BlockVantorblock_tip_time : True : System.Boolean ; "
             "big : -9000000000 : System.Int64 ; "
             "half : 0.5 : System.Single ; "
             "third : 0.333 : System.Double");
  // Blanks beyond those of the separators belong to the fields: " spaced key  :  spaced value "
  // splits into a key and a value that each keep one blank at both ends, so nothing may be
  // trimmed.
  const PrefsTable expected = {
      {"semi;colon", std::string("a ; b")},
      {"back\\slash", std::string("C:\\Games\\")},
      {" spaced key ", std::string(" spaced value ")},
      {"sep ; inside : key", std::string("x : y ; z")},
      {"empty", std::string()},
      {"\\;", std::string("\\:")},
      {"BEST0808", std::int32_t{1440}},
      {"BlockVantorblock_tip_time", true},
      {"big", std::int64_t{-9000000000}},
      {"half", 0.5f},
      {"third", 0.333},
  };
  EXPECT_EQ(Utilities::PlayerPrefs::Entries(), expected);
  EXPECT_TRUE(logs_.empty());

  Utilities::PlayerPrefs::SetInt("BEST0808", 1441);
  ASSERT_TRUE(Utilities::PlayerPrefs::Flush());
  const std::string written = ReadBytes(PlainFile());
  // An empty value leaves two separators back to back, hence the two blanks between the colons. A
  // reader that merged them would see two fields and drop the entry.
  EXPECT_NE(written.find("empty :  : System.String"), std::string::npos) << written;
  prefs_test::PlainEntries expectedInFile;
  // The expectation is built as type name and value text, so the flushed file is judged by the
  // literal reader and an error shared by Serialize and Deserialize can't hide itself.
  for (const auto& [key, value] : expected) {
    expectedInFile[key] = {std::string(Utilities::TypeName(Utilities::TypeOf(value))), Utilities::TextForm(value)};
  }
  expectedInFile["BEST0808"].second = "1441";
  EXPECT_EQ(prefs_test::ReadPlainEntries(written), expectedInFile);
}

TEST_F(PrefsTest, WrittenLineReadsTheSameWithAnIndependentReader) {
  PrefsTable table;
  for (std::size_t i = 0; i < TRICKY_TEXTS.size(); ++i) {
    // Each text is a key once and a value once, paired from opposite ends of the list: the first
    // key "" gets the last text. With 22 texts none is paired with itself, so a key and value
    // swapped by mistake would show.
    table.emplace(TRICKY_TEXTS[i], TRICKY_TEXTS[TRICKY_TEXTS.size() - 1 - i]);
  }
  table.emplace("BlockVantorblock3d_key_sound", std::int32_t{1});
  table.emplace("flag", false);
  const std::string line = Utilities::Serialize(table);
  EXPECT_EQ(line.find('\n'), std::string::npos);

  const prefs_test::PlainEntries read = prefs_test::ReadPlainEntries(line);
  // Equal sizes rule out entries that were split in two, merged or dropped; the loop below then
  // has to check only the table's own keys.
  ASSERT_EQ(read.size(), table.size());
  for (const auto& [key, value] : table) {
    ASSERT_EQ(read.count(key), 1u) << key;
    EXPECT_EQ(read.at(key).first, Utilities::TypeName(Utilities::TypeOf(value))) << key;
    EXPECT_EQ(read.at(key).second, Utilities::TextForm(value)) << key;
  }
  EXPECT_EQ(read.at("flag").second, "False");
  EXPECT_EQ(Utilities::Deserialize(line), table);
}

// Lines made of separators, their characters and blanks in every arrangement: the store splits
// them exactly as a reader that applies the format literally.
TEST_F(PrefsTest, SplitsRandomLinesLikeALiteralReader) {
  // Separators also arise across token borders, for example from " ", ":" and " System.String".
  // Overlaps matter too: " ; ; " splits into an empty piece and "; ", because the blank that ends
  // the first separator can't also begin a second one.
  const std::vector<std::string> tokens = {" ; ", " : ", " ", ";", ":", "\\", "a", " System.String", "System.String"};
  std::mt19937 random(77);
  for (int round = 0; round < 3000; ++round) {
    std::string line;
    const int length = static_cast<int>(random() % 16);
    for (int i = 0; i < length; ++i) line += tokens[random() % tokens.size()];
    prefs_test::PlainEntries literal;
    for (const auto& [key, entry] : prefs_test::ReadPlainEntries(line)) {
      // The literal reader keeps whatever stands in the type field, while the store skips types it
      // doesn't know. System.String is the one supported name these tokens can spell, so the
      // literal result is narrowed to it before comparing.
      if (entry.first == "System.String") literal[key] = entry;
    }
    prefs_test::PlainEntries read;
    for (const auto& [key, value] : Utilities::Deserialize(line)) read[key] = {"System.String", Utilities::TextForm(value)};
    ASSERT_EQ(read, literal) << line;
  }
}

TEST_F(PrefsTest, DamagedEntriesAreSkippedAndTheRestKept) {
  struct Case {
    std::string line;
    PrefsTable expected;
    engine::LogLevel level;
    std::string log;
  };
  // Fewer than three fields lose the entry, while a fourth is ignored and the first three are
  // kept, though still with a warning. A type name has to match in case, unlike a boolean value,
  // so system.int32 is unsupported. Unknown types are logged as errors, the other problems as
  // warnings.
  const std::vector<Case> cases = {
      {"a : 1 ; b : 2 : System.Int32", {{"b", std::int32_t{2}}}, engine::LogLevel::Warning,
       "PlayerPrefs::Deserialize() parameterContent has 2 elements"},
      {"lonely ; b : 2 : System.Int32", {{"b", std::int32_t{2}}}, engine::LogLevel::Warning,
       "PlayerPrefs::Deserialize() parameterContent has 1 elements"},
      {"a : 1 : System.Int32 : extra", {{"a", std::int32_t{1}}}, engine::LogLevel::Warning,
       "PlayerPrefs::Deserialize() parameterContent has 4 elements"},
      {"a : 1 : System.Int16 ; b : x : System.String", {{"b", std::string("x")}}, engine::LogLevel::Error,
       "Unsupported type: System.Int16"},
      {"a : 1 : system.int32", {}, engine::LogLevel::Error, "Unsupported type: system.int32"},
      {"a : seven : System.Int32 ; b : 1 : System.Int32", {{"b", std::int32_t{1}}}, engine::LogLevel::Warning,
       "PlayerPrefs::Deserialize() skipped \"a\": its value is not a System.Int32"},
      {"a : maybe : System.Boolean", {}, engine::LogLevel::Warning,
       "PlayerPrefs::Deserialize() skipped \"a\": its value is not a System.Boolean"},
  };
  for (const Case& c : cases) {
    // Logged() searches everything recorded so far, so without this a message from an earlier case
    // could satisfy a later one.
    logs_.clear();
    EXPECT_EQ(Utilities::Deserialize(c.line), c.expected) << c.line;
    EXPECT_TRUE(Logged(c.level, c.log)) << c.line;
  }
}

TEST(PrefsDumpTest, DumpsOneMemberPerKeyIndentedByTwo) {
  EXPECT_EQ(Utilities::DumpPrefsJson({}), "{}");
  // The table holds what JSON can't carry directly: the byte FF is not UTF-8 and becomes U+FFFD,
  // and NaN has no JSON number and becomes the string "NaN". The float 0.1f has to print as 0.1,
  // not as the longer digits it shows when widened to a double.
  const PrefsTable table = {{"BEST", std::int32_t{1440}}, {"a\"b", std::string("x\n\xFF")}, {"f", 0.1f},
                            {"n", std::numeric_limits<double>::quiet_NaN()}, {"t", true}};
  EXPECT_EQ(Utilities::DumpPrefsJson(table),
            "{\n"
            "  \"BEST\": {\n    \"type\": \"System.Int32\",\n    \"value\": 1440\n  },\n"
            "  \"a\\\"b\": {\n    \"type\": \"System.String\",\n    \"value\": \"x\\n\xEF\xBF\xBD\"\n  },\n"
            "  \"f\": {\n    \"type\": \"System.Single\",\n    \"value\": 0.1\n  },\n"
            "  \"n\": {\n    \"type\": \"System.Double\",\n    \"value\": \"NaN\"\n  },\n"
            "  \"t\": {\n    \"type\": \"System.Boolean\",\n    \"value\": true\n  }\n"
            "}");
}

// A damaged file of megabytes must not flood the log: each kind of problem is logged as it is
// the first time, and once more with how many others of its kind followed.
TEST_F(PrefsTest, RepeatedProblemsOfOneKindAreCountedNotLoggedEachTime) {
  // Each round adds one problem of each kind, 1000 of each in all: the first is logged in full and
  // the other 999 are left to the closing count.
  std::string line;
  for (int k = 0; k < 1000; ++k) line += "short : 1 ; t : 1 : System.Decimal ; i : x : System.Int32 ; ";
  line += "kept : 1 : System.Int32";
  logs_.clear();
  EXPECT_EQ(Utilities::Deserialize(line), (PrefsTable{{"kept", std::int32_t{1}}}));
  std::vector<std::string> lines;
  for (const auto& log : logs_) lines.push_back(log.message);
  // The whole list is compared, so an extra line fails as well. The first messages come in the
  // order the problems are met, and the counts follow once the line has been read.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "PlayerPrefs::Deserialize() parameterContent has 2 elements",
                       "Unsupported type: System.Decimal",
                       "PlayerPrefs::Deserialize() skipped \"i\": its value is not a System.Int32",
                       "PlayerPrefs::Deserialize() 999 more entries with a wrong number of fields",
                       "PlayerPrefs::Deserialize() 999 more entries of an unsupported type",
                       "PlayerPrefs::Deserialize() 999 more values that do not parse as their type",
                   }));
}

// Readers drop a byte-order mark at the start of a file; the writer must not let a key that
// begins with U+FEFF be taken for one, in either file.
TEST_F(PrefsTest, KeysThatBeginWithAByteOrderMarkComeBackUnchanged) {
  const std::string bom = "\xEF\xBB\xBF";
  const std::vector<PrefsTable> tables = {
      {{bom, std::string("only the mark")}},
      {{"", std::string("empty")}, {bom, std::string("mark")}},
      {{bom + "key", std::int32_t{7}}, {bom + bom, true}},
  };
  for (const bool enciphered : {false, true}) {
    for (const PrefsTable& table : tables) {
      // The folder still holds the file flushed in the round before, which the store would load
      // again; deleting everything leaves just this table's keys.
      Restart();
      PlayerPrefs::DeleteAll();
      // Values are stored as their text, so the 7 and the true of the last table become the
      // strings "7" and "True". For this reason the reload is compared with Entries() as flushed
      // and not with the table itself.
      for (const auto& [key, value] : table) PlayerPrefs::SetString(key, Utilities::TextForm(value));
      PlayerPrefs::EnableEncryption(enciphered);
      ASSERT_TRUE(PlayerPrefs::Flush());
      const PrefsTable written = PlayerPrefs::Entries();
      Restart();
      EXPECT_EQ(PlayerPrefs::Entries(), written) << "enciphered " << enciphered << ", " << table.size() << " keys";
    }
  }
}

TEST_F(PrefsTest, LaterDuplicateKeyWinsAndEmptyPiecesAreDropped) {
  // Two separators in a row and the one at the end each produce an empty piece, which is no entry.
  // Of the two "a" entries the second replaces the first, so the result is 2.
  const PrefsTable table =
      Utilities::Deserialize("a : 1 : System.Int32 ;  ; a : 2 : System.Int32 ; b : True : System.Boolean ; ");
  const PrefsTable expected = {{"a", std::int32_t{2}}, {"b", true}};
  EXPECT_EQ(table, expected);
}

}  // namespace
