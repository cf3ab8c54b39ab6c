/*
 * Converts the record to and from JSON by hand. The member names are literals repeated in the
 * writer and the reader, so a name changed on one side only makes that value load as 0. Both text
 * readers share FromJson, which copies numbers without checking their range; RestoreRecord filters
 * them later.
 */
#include "game/flow/GameData.h"

using engine::Json;
namespace record = engine::JsonRecord;

Json GameData::ToJson() const {
  Json json = Json::object();
  json["score"] = score;
  json["countStep"] = countStep;
  json["countTimeLeft"] = countTimeLeft;
  // Starts as an array, so a board with no occupied cell is written as [] and not left out.
  Json cellArray = Json::array();
  for (const CellData& c : cells) {
    Json cell = Json::object();
    cell["i"] = c.i;
    cell["j"] = c.j;
    cell["idSprite"] = c.idSprite;
    cell["status"] = c.status;
    cell["count"] = c.count;
    cell["addTime"] = c.addTime;
    cellArray.push_back(std::move(cell));
  }
  json["cells"] = std::move(cellArray);
  Json blockArray = Json::array();
  for (const BlockData& b : blocks) {
    Json block = Json::object();
    block["id"] = b.id;
    block["idPosInBot"] = b.idPosInBot;
    block["idTypeJewel"] = b.idTypeJewel;
    blockArray.push_back(std::move(block));
  }
  json["blocks"] = std::move(blockArray);
  return json;
}

std::string GameData::ToJsonText() const { return record::ToPretty(ToJson()); }

GameData GameData::FromJson(const Json& json) {
  GameData data;
  data.score = record::GetInt(json, "score");
  data.countStep = record::GetInt(json, "countStep");
  data.countTimeLeft = record::GetFloat(json, "countTimeLeft");
  // Arguments follow the constructor's order; all six are integers, so the compiler would not
  // notice two swapped.
  for (const Json& c : record::GetArray(json, "cells"))
    data.cells.emplace_back(record::GetInt(c, "i"), record::GetInt(c, "j"), record::GetInt(c, "idSprite"),
                            record::GetInt(c, "status"), record::GetInt(c, "count"), record::GetInt(c, "addTime"));
  for (const Json& b : record::GetArray(json, "blocks"))
    data.blocks.emplace_back(record::GetInt(b, "id"), record::GetInt(b, "idPosInBot"), record::GetInt(b, "idTypeJewel"));
  return data;
}

GameData GameData::FromJsonText(const std::string& text) {
  const std::optional<Json> json = record::Parse(text);
  return json ? FromJson(*json) : GameData();
}

std::optional<GameData> GameData::Parse(const std::string& text) {
  const std::optional<Json> json = record::Parse(text);
  // Text such as 5 or [] is valid JSON but no record, so it is refused; {} passes and gives an
  // all-zero record.
  if (!json || !json->is_object()) return std::nullopt;
  return FromJson(*json);
}
