// vantor-demo [--out FILE] [--seconds S]: runs the demo scene headless for S seconds of
// virtual time (10 by default) and writes its last frame as a PNG (demo.png by default).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/demo/DemoScene.h"
#include "platform/backend/headless/HeadlessApp.h"
#include "platform/tween/Tween.h"

namespace {

struct Options {
  std::string out = "demo.png";
  float seconds = 10;
};

// Reads flags with their values and returns false at the first unknown flag, missing value or bad
// number. Fields set before that point stay changed, which does no harm because main then exits.
bool Parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    bool hasValue = i + 1 < argc;
    if (arg == "--out" && hasValue) {
      options.out = argv[++i];
    } else if (arg == "--seconds" && hasValue) {
      char* end = nullptr;
      options.seconds = std::strtof(argv[++i], &end);
      // The end pointer stops at the first unread character, so "5s" fails on the 's'. Negating
      // the comparison rejects NaN as well as negative numbers, since NaN is not >= 0.
      if (*end != '\0' || !(options.seconds >= 0)) return false;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, options)) {
    std::fprintf(stderr, "usage: vantor-demo [--out FILE] [--seconds S]\n");
    return 2;
  }

  engine::WorldConfig config;
  config.randomSeed = 1;  // the same picture on every run
  // Each step is 1/60 s of virtual time, so the default 10 seconds come to about 600 frames.
  headless::HeadlessApp app(config, headless::HeadlessOptions{1.0f / 60, true});
  demo::RegisterDemoScene();
  app.world().LoadScene(demo::kSceneName);
  std::printf("Booted the scene \"%s\" headless at %dx%d (data: %s).\n", demo::kSceneName,
              app.world().config().screenWidth, app.world().config().screenHeight, app.world().config().dataPath.c_str());

  app.Run(options.seconds);
  // A reference into the app, read again after the screenshot, so the app has to stay alive until
  // the end.
  const engine::DrawList& frame = app.lastFrame();
  int sprites = 0, texts = 0, masks = 0;
  for (const engine::DrawCommand& command : frame.commands) {
    if (command.kind == engine::DrawKind::Sprite) ++sprites;
    else if (command.kind == engine::DrawKind::Text) ++texts;
    else ++masks;
  }
  std::printf("Ran %ld frames, %.2f s of virtual time.\n", app.world().time().frameCount, app.world().time().unscaledTime);
  // Without a ticker object the report just leaves out this line.
  if (const engine::GameObject* tickerObject = app.world().Find("Ticker")) {
    const auto* ticker = tickerObject->GetComponent<demo::DemoTicker>();
    // The timer goes on after the cells are full, so the jewel count is capped: 12 ticks on nine
    // cells report 9 jewels.
    std::printf("The timer fired %d times: %d jewels placed, score %d.\n", ticker->ticks(),
                std::min<int>(ticker->ticks(), static_cast<int>(ticker->freeCells.size())), ticker->score());
  }
  std::printf("Last frame: %d sprites, %d texts, %d masks; %d tweens running.\n", sprites, texts, masks,
              tween::ActiveCount());

  if (!app.Screenshot(options.out)) {
    std::fprintf(stderr, "vantor-demo: could not write %s\n", options.out.c_str());
    return 2;
  }
  std::printf("Wrote %s (%dx%d).\n", options.out.c_str(), frame.screenWidth, frame.screenHeight);
  return 0;
}
