// One frame of the play scene at its busiest: the last piece of a set, a standing line of four,
// dropped so that it completes four rows while the light sweeps the board. That frame places
// the piece, marks 32 cells, scores, shows the score pop-up with its praise, starts the ripple
// (a shadow and a delayed burst per cell) and deals a new tray of three. The frames after it run
// the ripple: shadows lifting, bursts appearing, cells fading. With tokens on those rows the
// frames after the drop also carry rockets in flight, one launching the next, while the bomb or
// the time token of the variant is cleared.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "game/board/Cells.h"
#include "game/board/Data.h"
#include "game/board/PoolAddTime.h"
#include "game/board/PoolsBomb.h"
#include "game/board/PoolsRocket.h"
#include "game/flow/FlowSeams.h"
#include "game/flow/Block.h"
#include "game/flow/Manager.h"
#include "game/presentation/FlashLight.h"
#include "game/storage/PlayerPrefs.h"
#include "platform/backend/headless/HeadlessApp.h"
#include "scenes/GamePlayScene.h"

namespace {

constexpr int kLineOfFour = 9;  // standing, anchor at its bottom square
constexpr int kRippleFrames = 48;

class BusyBoard {
 public:
  explicit BusyBoard(int variant = 8) {
    engine::WorldConfig config;
    config.randomSeed = 7;
    app_ = std::make_unique<headless::HeadlessApp>(config);
    Utilities::PlayerPrefs::Configure({});
    Utilities::PlayerPrefs::SetInt(Data::KEY_HELP, 4);
    Utilities::PlayerPrefs::SetBool(Data::KEY_TIP_TIME, true);
    Utilities::PlayerPrefs::SetBool(Data::KEY_TIP_BOOMB, true);
    RegisterGamePlayScene();
    Data::idTypeGame = variant;
    Data::Init();
    Data::InitStatic();
    app_->world().LoadScene("GamePlay");
    app_->Run(3.0f);
    // The countdown would end a timed game in the middle of the run.
    FlowSeams::Current().timeCount.PauseTime(true);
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
    SweepTheLight();

    const engine::Vector3 start = piece->transform()->position();
    Touch(start, engine::TouchPhase::Began);
    for (int frame = 0; frame < 8; ++frame) Touch(start, engine::TouchPhase::Stationary);
    const engine::Vector3 anchor = piece->trans[0]->localPosition() * Data::SCALE_MOVE;
    const engine::Vector3 cell = Data::MatrixToPos(0, 0);
    finger_ = {cell.x - anchor.x, cell.y - anchor.y - 2.6f, 0};
    Touch(finger_, engine::TouchPhase::Moved);
  }

  // The same rows with a rocket on (0, 5) and a second one on (6, 5), in the first one's path;
  // row 6 is full but for column 0, so the second rocket's flights cross it too. The variant's
  // token sits on a cleared row and on row 6.
  void LiftOverTheGapWithTokens() {
    PoolsRocket::instance->PoolObject();
    PoolsBomb::instance->PoolObject();
    PoolAddTime::instance->PoolObject();
    LiftOverTheGap();
    Cells& cells = *Cells::instance;
    for (int j = 1; j < Data::MATRIX_N; ++j) cells.SetActiveCell(true, j % 6, 1, 6, j);
    for (auto [i, j] : {std::pair{0, 5}, std::pair{6, 5}}) {
      cells.SetActiveCell(true, 0, 4, i, j);
      cells.CreateRocket(i, j);
    }
    const bool bombs = Data::idTypeGame == 11;
    for (auto [i, j] : {std::pair{1, 3}, std::pair{6, 2}}) {
      cells.SetActiveCell(true, 0, bombs ? 3 : 5, i, j);
      if (bombs) cells.CreateBomb(i, j, 9);
      else cells.CreateAddTime(i, j, 8);
    }
  }
  bool RocketsInTheAir() const { return Data::isHaveRocketFly; }
  int RocketsFlying() const { return PoolsRocket::instance->FlyingCount(); }

  // The light glides between its sweeps' ends only while a sweep runs.
  void SweepTheLight() {
    engine::GameObject* light = app_->world().Find("FlashLight");
    if (light->transform()->position().x == FlashLight::START.x) light->GetComponent<FlashLight>()->LaunchProjectile();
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

// Every frame from the drop to the last rocket's landing: the drop, the ripple, the first
// rocket's four flights and the second rocket's four, launched when the first passes it.
void BM_RocketChainFrame(benchmark::State& state) {
  BusyBoard board(static_cast<int>(state.range(0)));
  bool flying = false;
  int peak = 0;
  for (auto _ : state) {
    if (!flying) {
      state.PauseTiming();
      peak = 0;
      board.Settle();
      board.LiftOverTheGapWithTokens();
      state.ResumeTiming();
      board.Drop();
      state.PauseTiming();
      if (!board.RocketsInTheAir()) state.SkipWithError("the drop launched no rocket");
      flying = true;
      state.ResumeTiming();
      continue;
    }
    board.Step();
    peak = std::max(peak, board.RocketsFlying());
    flying = board.RocketsInTheAir();
    if (!flying && peak < 8) state.SkipWithError("the first rocket did not launch the second");
  }
}
// 9: time tokens; 11: bombs.
BENCHMARK(BM_RocketChainFrame)->Arg(9)->Arg(11)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
