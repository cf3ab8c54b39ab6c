// One frame of the play scene at its busiest: the last piece of a set, a standing line of four,
// dropped so that it completes four rows. That frame places the piece, marks 32 cells, scores,
// starts the ripple (a shadow and a delayed burst per cell) and deals a new tray of three. The
// frames after it run the ripple: shadows lifting, bursts appearing, cells fading.

#include <benchmark/benchmark.h>

#include <memory>

#include "game/board/Cells.h"
#include "game/board/Data.h"
#include "game/flow/Block.h"
#include "game/flow/Manager.h"
#include "game/storage/PlayerPrefs.h"
#include "platform/backend/headless/HeadlessApp.h"
#include "scenes/GamePlayScene.h"

namespace {

constexpr int kLineOfFour = 9;  // standing, anchor at its bottom square
constexpr int kRippleFrames = 48;

class BusyBoard {
 public:
  BusyBoard() {
    engine::WorldConfig config;
    config.randomSeed = 7;
    app_ = std::make_unique<headless::HeadlessApp>(config);
    Utilities::PlayerPrefs::Configure({});
    Utilities::PlayerPrefs::SetInt(Data::KEY_HELP, 4);
    RegisterGamePlayScene();
    Data::idTypeGame = 8;
    Data::Init();
    Data::InitStatic();
    app_->world().LoadScene("GamePlay");
    app_->Run(3.0f);
  }

  // Rows 0 to 3 full but for column 0, the line of four alone in the tray, lifted over (0, 0).
  void LiftOverTheGap() {
    Manager& manager = *Manager::instance;
    manager.ResetBlock();
    for (int i = 0; i < Data::MATRIX_N; ++i)
      for (int j = 0; j < Data::MATRIX_N; ++j)
        Cells::instance->SetActiveCell(i < 4 && j > 0, (i + j) % 6, i < 4 && j > 0 ? 1 : 0, i, j);
    Block* piece = manager.CreateBlock(kLineOfFour, 1, 2);
    manager.blocks.push_back(piece);
    manager.BlocksIn();
    app_->Run(0.6f);

    const engine::Vector3 start = piece->transform()->position();
    Touch(start, engine::TouchPhase::Began);
    for (int frame = 0; frame < 8; ++frame) Touch(start, engine::TouchPhase::Stationary);
    const engine::Vector3 anchor = piece->trans[0]->localPosition() * Data::SCALE_MOVE;
    const engine::Vector3 cell = Data::MatrixToPos(0, 0);
    finger_ = {cell.x - anchor.x, cell.y - anchor.y - 2.6f, 0};
    Touch(finger_, engine::TouchPhase::Moved);
  }

  // The frame in which the finger lets go.
  void Drop() { Touch(finger_, engine::TouchPhase::Ended); }
  void Step() { app_->Step(); }
  // Lets every effect of the last drop run out.
  void Settle() { app_->Run(1.6f); }

 private:
  void Touch(engine::Vector3 world, engine::TouchPhase phase) {
    app_->SetTouchAtWorld(world, phase);
    app_->Step();
  }

  std::unique_ptr<headless::HeadlessApp> app_;
  engine::Vector3 finger_;
};

void BM_FourLineDropFrame(benchmark::State& state) {
  BusyBoard board;
  for (auto _ : state) {
    state.PauseTiming();
    board.LiftOverTheGap();
    const int before = Manager::instance->score;
    state.ResumeTiming();
    board.Drop();
    state.PauseTiming();
    if (Manager::instance->score != before + 4 + 864) state.SkipWithError("the drop did not clear four lines");
    board.Settle();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FourLineDropFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FourLineRippleFrame(benchmark::State& state) {
  BusyBoard board;
  int framesLeft = 0;
  for (auto _ : state) {
    if (framesLeft == 0) {
      state.PauseTiming();
      board.Settle();
      board.LiftOverTheGap();
      board.Drop();
      framesLeft = kRippleFrames;
      state.ResumeTiming();
    }
    board.Step();
    --framesLeft;
  }
}
BENCHMARK(BM_FourLineRippleFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
