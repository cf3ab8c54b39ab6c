#pragma once
// A play scene reduced to the board: a fresh world on the silent platform with the real data
// folder, the board's templates, sprite table and pools, and a board of the chosen variant.
// Every call the board makes into other components is recorded through its seams.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "game/board/BoardSeams.h"
#include "game/board/Cells.h"
#include "game/board/Data.h"
#include "game/board/PoolsCellShadown.h"
#include "game/presentation/MyResources.h"
#include "game/presentation/PoolCrack.h"
#include "game/presentation/Pools.h"
#include "game/presentation/PoolsBlockEnd.h"
#include "platform/engine/World.h"
#include "scenes/BoardTemplates.h"
#include "tests/TestFolder.h"

inline constexpr float kFrame = 1.0f / 60;

// Every seam call as one line of text, e.g. "poolsBomb.EatAt 2 3".
struct SeamLog {
  std::vector<std::string> calls;
  std::vector<std::string> sounds;  // "name@volume"
  std::vector<int> scores;
  struct Label {
    int row, typeBlockID;
    engine::Vector3 po;
    int score;
  };
  std::vector<Label> labels;
  struct Crack {
    engine::GameObject* crack;
    float scale;
    engine::Vector3 position;
    int idSprite;
  };
  std::vector<Crack> cracks;
  int bombCount = 0, timeCount = 0;  // what the token keepers answer to CountAt

  void Install(BoardSeams& seams) {
    seams.soundManager.PlaySound.Fill([this](const std::string& name, float volume) {
      std::ostringstream text;
      text << name << "@" << volume;
      sounds.push_back(text.str());
    });
    seams.manager.SetScore.Fill([this](int score) { scores.push_back(score); });
    seams.manager.PlaySkeletonGraphic.Fill([this](bool isPlay) { Log("manager.PlaySkeletonGraphic", isPlay); });
    seams.scoreAndEffect.SetActive.Fill(
        [this](int row, int id, engine::Vector3 po, int score) { labels.push_back({row, id, po, score}); });
    seams.crackController.SetTranform.Fill([this](engine::GameObject* crack, float scale, engine::Vector3 at, int id) {
      cracks.push_back({crack, scale, at, id});
    });
    seams.blockEndGame.SetTranform.Fill(
        [this](engine::GameObject*, engine::Transform* cell) { Log("blockEndGame.SetTranform", cell->gameObject()->name()); });
    seams.blockEndGame.SetSprite.Fill([this](engine::GameObject*, const engine::Sprite* sprite) {
      Log("blockEndGame.SetSprite", sprite ? sprite->name : "null");
    });
    InstallCounting(seams.poolsBomb, "poolsBomb", bombCount);
    InstallCounting(seams.poolAddTime, "poolAddTime", timeCount);
    seams.poolsRocket.Effect.Fill([this](int i, int j, bool shake) { Log("poolsRocket.Effect", i, j, shake); });
    seams.poolsRocket.SetInvisibleAt.Fill([this](int i, int j, int delta) { Log("poolsRocket.SetInvisibleAt", i, j, delta); });
  }

  template <class... Args>
  void Log(const std::string& what, Args... args) {
    std::ostringstream text;
    text << what;
    ((text << " " << args), ...);
    calls.push_back(text.str());
  }

  void InstallCounting(BoardSeams::CountingTokenSlots& slots, const std::string& name, int& count) {
    slots.EatAt.Fill([this, name](int i, int j) { Log(name + ".EatAt", i, j); });
    slots.PoolObjectAt.Fill([this, name](int i, int j, float t) { Log(name + ".PoolObjectAt", i, j, t); });
    slots.Effect.Fill([this, name](int i, int j, bool shake) { Log(name + ".Effect", i, j, shake); });
    slots.PoolObject.Fill([this, name] { Log(name + ".PoolObject"); });
    slots.CountAt.Fill([&count](int, int) { return count; });
  }

  // Calls whose text starts with prefix.
  std::vector<std::string> Calls(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const auto& c : calls)
      if (c.rfind(prefix, 0) == 0) found.push_back(c);
    return found;
  }
};

class BoardWorld : public ::testing::Test {
 protected:
  // Builds the world and the board of a variant; the cells exist once the board has started.
  void Boot(int variant, bool buildCells = true) {
    folder_ = testsupport::FreshTestFolder();
    engine::WorldConfig config;
    config.persistentDataPath = (folder_ / "persistent").string();
    config.temporaryCachePath = (folder_ / "cache").string();
    config.dataPath = VANTOR_DATA_DIR;
    config.randomSeed = 7;
    world_ = &engine::World::Create(config);
    Data::idTypeGame = variant;
    Data::Init();
    Data::isPauseGame = false;
    Data::isHaveRocketFly = false;
    Data::countHelp = 4;
    log_ = SeamLog();
    log_.Install(BoardSeams::Current());
    RegisterBoardTemplates();
    resources_ = CreateMyResources();
    // Sprite checks compare pointers, so every face must really be there and be its own.
    ASSERT_EQ(resources_->spriteCellFront.size(), 6u);
    for (size_t id = 0; id < 6; ++id) {
      ASSERT_NE(resources_->spriteCellFront[id], nullptr);
      ASSERT_EQ(resources_->spriteCellFront[id]->name, "jewel_" + std::to_string(id));
    }
    ASSERT_NE(resources_->spriteNet, nullptr);
    ASSERT_EQ(resources_->spriteNet->name, "cell_empty");
    ASSERT_NE(resources_->spriteCellBomb, nullptr);
    ASSERT_NE(resources_->spriteCellTime, nullptr);
    CreateBoardPools();
    board_ = CreateBoard();
    if (buildCells) {
      Step(1);
      Wait(0.7f);
      ASSERT_FALSE(board_->cells.empty());
      ASSERT_NE(board_->cells[0][0], nullptr) << "cells are built 0.7 s after the board starts";
    }
  }
  void TearDown() override {
    if (engine::World::Exists()) engine::World::DestroyCurrent();
  }

  void Step(int frames) {
    for (int k = 0; k < frames; ++k) world_->Step(kFrame);
  }
  // Steps whole frames until at least `seconds` more of real time have passed.
  void Wait(float seconds) {
    const double end = world_->time().unscaledTime + seconds - 1e-6;
    while (world_->time().unscaledTime < end) world_->Step(kFrame);
  }

  Cell* At(int i, int j) const { return board_->cells[i][j]; }
  int N() const { return Data::MATRIX_N; }

  // Occupies a whole row or column with ordinary filled cells.
  void FillRow(int row, int idSprite = 1) {
    for (int j = 0; j < N(); ++j) board_->SetActiveCell(true, idSprite, 1, row, j);
  }
  void FillColumn(int column, int idSprite = 1) {
    for (int i = 0; i < N(); ++i) board_->SetActiveCell(true, idSprite, 1, i, column);
  }
  // Places a piece: its points are set on the board as a dragged piece does.
  void Place(const std::vector<BPoint>& piece, int idSprite) { board_->SetActiveCells(true, idSprite, piece); }

  const engine::Sprite* Jewel(int id) const { return resources_->spriteCellFront.at(static_cast<size_t>(id)); }
  const engine::Sprite* Net() const { return resources_->spriteNet; }

  // Live (not yet destroyed) objects with this name.
  std::vector<engine::GameObject*> Live(const std::string& name) const {
    std::vector<engine::GameObject*> found;
    for (engine::GameObject* o : world_->objects())
      if (o->name() == name && !o->isDestroyPending()) found.push_back(o);
    return found;
  }

  std::filesystem::path folder_;
  engine::World* world_ = nullptr;
  SeamLog log_;
  MyResources* resources_ = nullptr;
  Cells* board_ = nullptr;
};
