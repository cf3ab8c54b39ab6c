// One frame of the engine as the game will run it: World::Step plus BuildDrawList on the
// headless backend, with 1,000 sprites (a board-like grid under parents, loose effects) and
// 300 tweens that never finish. The budget is 0.5 ms a frame; read the median.
#include <benchmark/benchmark.h>

#include "platform/backend/headless/HeadlessApp.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Rendering.h"
#include "platform/tween/Tween.h"

namespace {

using engine::GameObject;
using engine::SpriteRenderer;
using engine::Vector3;

constexpr int kGroups = 10;
constexpr int kSpritesPerGroup = 100;
constexpr int kTweensPerKind = 100;  // moves, scales and fades

void BuildScene() {
  GameObject::Create("Main Camera")->AddComponent<engine::Camera>()->orthographicSize = 6.4f;
  const engine::Sprite* sprite = engine::Resources::DefineSprite("bench", {0.84f, 0.84f});
  std::vector<SpriteRenderer*> renderers;
  for (int g = 0; g < kGroups; ++g) {
    GameObject* group = GameObject::Create("Group " + std::to_string(g));
    group->transform()->set_position({0, static_cast<float>(g) - 5, static_cast<float>(g % 3)});
    for (int i = 0; i < kSpritesPerGroup; ++i) {
      auto* renderer = GameObject::Create("Sprite", group->transform())->AddComponent<SpriteRenderer>();
      renderer->sprite = sprite;
      renderer->transform()->set_localPosition({static_cast<float>(i % 10) * 0.84f - 3.8f, static_cast<float>(i / 10) * 0.1f,
                                                static_cast<float>(i % 4)});
      renderers.push_back(renderer);
    }
  }
  for (int k = 0; k < kTweensPerKind; ++k) {
    SpriteRenderer* moved = renderers[static_cast<size_t>(k * 3)];
    SpriteRenderer* scaled = renderers[static_cast<size_t>(k * 3 + 1)];
    SpriteRenderer* faded = renderers[static_cast<size_t>(k * 3 + 2)];
    tween::DOMove(moved->transform(), moved->transform()->position() + Vector3{0, 0.3f, 0}, 0.7f)
        .SetEase(tween::Ease::InOutQuad)
        .SetLoops(-1, tween::LoopType::Yoyo);
    tween::DOScale(scaled->transform(), 1.2f, 0.5f).SetEase(tween::Ease::OutBack).SetLoops(-1, tween::LoopType::Yoyo);
    tween::DOFade(faded, 0.3f, 0.9f).SetLoops(-1, tween::LoopType::Restart);
  }
}

void BM_EngineFrame(benchmark::State& state) {
  headless::HeadlessApp app;
  BuildScene();
  engine::World& world = app.world();
  world.Step(1.0f / 60);  // Awake and Start out of the way
  size_t commands = 0;
  for (auto _ : state) {
    world.Step(1.0f / 60);
    engine::DrawList list = engine::BuildDrawList();
    commands = list.commands.size();
    benchmark::DoNotOptimize(list.commands.data());
  }
  state.counters["draw_commands"] = static_cast<double>(commands);
  state.counters["tweens"] = tween::ActiveCount();
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
