/*
 * Checks that JsonRecord writes and parses members in insertion order, and that its getters return
 * zero or empty where a member is absent, has the wrong type or does not fit. Parse reports bad
 * text through an empty result, not an exception, so callers test the result before using it.
 */
#include <gtest/gtest.h>

#include "platform/engine/Json.h"

namespace {

using engine::Json;
namespace JsonRecord = engine::JsonRecord;

TEST(JsonRecordTest, MembersKeepTheirOrderAndPrintWithFourSpaces) {
  Json record = Json::object();
  record["score"] = 220;
  record["bestScore"] = 1000;
  record["cells"] = Json::array({Json{{"i", 1}, {"j", 2}}});
  record["blocks"] = Json::array();

  std::string text = JsonRecord::ToPretty(record);
  EXPECT_EQ(text,
            "{\n"
            "    \"score\": 220,\n"
            "    \"bestScore\": 1000,\n"
            "    \"cells\": [\n"
            "        {\n"
            "            \"i\": 1,\n"
            "            \"j\": 2\n"
            "        }\n"
            "    ],\n"
            "    \"blocks\": []\n"
            "}");
  auto parsed = JsonRecord::Parse(text);
  ASSERT_TRUE(parsed);
  // Sorted keys would put bestScore first.
  EXPECT_EQ(parsed->begin().key(), "score") << "parsing keeps the written order too";
}

TEST(JsonRecordTest, MissingOrMistypedMembersReadAsZeroOrEmpty) {
  // 1e12 is beyond int, and 1e39 and -1e300 are beyond float (about 3.4e38). Converting such
  // values directly is undefined in C++; the getters give 0 for them, not the nearest limit.
  auto record = JsonRecord::Parse(
      R"({"count": "seven", "big": 1e12, "name": 5, "list": {}, "ok": 3, "f": 0.5, "huge": 1e39, "low": -1e300})");
  ASSERT_TRUE(record);
  EXPECT_EQ(JsonRecord::GetInt(*record, "absent"), 0);
  EXPECT_EQ(JsonRecord::GetInt(*record, "count"), 0);
  EXPECT_EQ(JsonRecord::GetInt(*record, "big"), 0) << "out of int range must not overflow";
  EXPECT_EQ(JsonRecord::GetInt(*record, "ok"), 3);
  EXPECT_FLOAT_EQ(JsonRecord::GetFloat(*record, "f"), 0.5f);
  EXPECT_EQ(JsonRecord::GetFloat(*record, "huge"), 0.0f) << "out of float range must not overflow";
  EXPECT_EQ(JsonRecord::GetFloat(*record, "low"), 0.0f);
  EXPECT_EQ(JsonRecord::GetString(*record, "name"), "");
  EXPECT_TRUE(JsonRecord::GetArray(*record, "list").empty());
  EXPECT_FALSE(JsonRecord::GetBool(*record, "absent"));
  EXPECT_EQ(JsonRecord::GetInt(Json::array(), "ok"), 0) << "a non-object has no members";
}

TEST(JsonRecordTest, TextThatIsNotJsonIsRejectedWithoutThrowing) {
  // The last text starts with a valid null: Parse must account for the whole text, so trailing
  // words make it fail.
  for (const char* text : {"", "{", "{\"a\": }", "\xff\xfe", "null garbage"}) EXPECT_FALSE(JsonRecord::Parse(text)) << text;
}

}  // namespace
