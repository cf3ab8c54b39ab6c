// The saved-game record's JSON form: member order, pretty printing, and lenient reading.

#include <gtest/gtest.h>

#include "game/flow/GameData.h"

namespace {

// Cell arguments run i, j, idSprite, status, count, addTime, and block arguments run id,
// idPosInBot, idTypeJewel. The first cell uses 0 to 4 in turn, so swapped members show up after a
// round trip. 87.5 is exact in binary, which allows exact comparison.
GameData Sample() {
  GameData data;
  data.score = 1234;
  data.countStep = 5;
  data.countTimeLeft = 87.5f;
  data.cells = {GameData::CellData(0, 1, 2, 3, 4, 0), GameData::CellData(7, 7, 5, 5, 0, 9)};
  data.blocks = {GameData::BlockData(11, 0, 3), GameData::BlockData(2, 2, 0)};
  return data;
}

TEST(GameDataJson, WritesMembersInDeclaredOrderPrettyPrinted) {
  const std::string text = Sample().ToJsonText();
  const std::vector<std::string> order = {"\"score\"", "\"countStep\"", "\"countTimeLeft\"", "\"cells\"",
                                          "\"i\"",     "\"j\"",         "\"idSprite\"",      "\"status\"",
                                          "\"count\"", "\"addTime\"",   "\"blocks\"",        "\"id\"",
                                          "\"idPosInBot\"", "\"idTypeJewel\""};
  // Each search starts at the previous hit, so a key must occur after the one before it. The
  // quotes belong to the key: without them "i" would match inside "idSprite" and "count" inside
  // "countStep".
  size_t at = 0;
  for (const std::string& key : order) {
    const size_t found = text.find(key, at);
    ASSERT_NE(found, std::string::npos) << key << " missing or out of order in\n" << text;
    at = found;
  }
  EXPECT_NE(text.find("\n"), std::string::npos) << "one member per line";
  EXPECT_NE(text.find("\"score\": 1234"), std::string::npos) << text;
  EXPECT_NE(text.find("\"countTimeLeft\": 87.5"), std::string::npos) << text;
}

// The size assertions are fatal because the lines after them index into the vectors.
TEST(GameDataJson, ReadsBackWhatItWrote) {
  const GameData back = GameData::FromJsonText(Sample().ToJsonText());
  EXPECT_EQ(back.score, 1234);
  EXPECT_EQ(back.countStep, 5);
  EXPECT_EQ(back.countTimeLeft, 87.5f);
  ASSERT_EQ(back.cells.size(), 2u);
  EXPECT_EQ(back.cells[1].i, 7);
  EXPECT_EQ(back.cells[1].idSprite, 5);
  EXPECT_EQ(back.cells[1].addTime, 9);
  EXPECT_EQ(back.cells[0].count, 4);
  EXPECT_EQ(back.cells[0].status, 3);
  ASSERT_EQ(back.blocks.size(), 2u);
  EXPECT_EQ(back.blocks[0].id, 11);
  EXPECT_EQ(back.blocks[1].idPosInBot, 2);
  EXPECT_EQ(back.blocks[0].idTypeJewel, 3);
}

// The unknown members sit both at the top level and inside a cell, and countTimeLeft comes after
// cells, unlike the written order. Reading therefore goes by name, not by position, and an absent
// list becomes an empty one.
TEST(GameDataJson, MissingMembersReadAsZeroAndStrangersAreIgnored) {
  const GameData data = GameData::FromJsonText(
      R"({"extra": [1, 2], "cells": [{"j": 4, "status": 1, "bogus": 7}], "countTimeLeft": 12.25})");
  EXPECT_EQ(data.score, 0);
  EXPECT_EQ(data.countStep, 0);
  EXPECT_EQ(data.countTimeLeft, 12.25f);
  ASSERT_EQ(data.cells.size(), 1u);
  EXPECT_EQ(data.cells[0].i, 0);
  EXPECT_EQ(data.cells[0].j, 4);
  EXPECT_EQ(data.cells[0].status, 1);
  EXPECT_EQ(data.cells[0].count, 0);
  EXPECT_TRUE(data.blocks.empty());
}

// Four ways to fail: no text, text that is not JSON, JSON whose root is an array, and an object
// whose cells member is a number. None may throw. The caller gets a zero record with empty lists,
// so these fields do not tell bad text from an empty game.
TEST(GameDataJson, TextThatIsNotARecordReadsAsEmpty) {
  for (const char* text : {"", "not json", "[1, 2]", "{\"cells\": 5}"}) {
    const GameData data = GameData::FromJsonText(text);
    EXPECT_EQ(data.score, 0) << text;
    EXPECT_TRUE(data.cells.empty()) << text;
    EXPECT_TRUE(data.blocks.empty()) << text;
  }
}

}  // namespace
