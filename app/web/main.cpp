// The game in the browser: the first scene on the web backend, the performance mark of its
// first complete frame, and with `?test` in the address the page's test hook.
#include <emscripten.h>

#include <string>

#include "app/web/TestHook.h"
#include "platform/backend/web/WebApp.h"
#include "platform/engine/World.h"
#include "scenes/FirstScene.h"

extern "C" {
void vantor_page_ready();

// The test hook's calls; each answer stays valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* vantor_test_state() {
  static std::string answer;
  answer = webhook::StateJson();
  return answer.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* vantor_test_press_point(int slot) {
  static std::string answer;
  answer = webhook::PressPointJson(slot).value_or("null");
  return answer.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* vantor_test_drop_point(int row, int column) {
  static std::string answer;
  answer = webhook::DropPointJson(row, column).value_or("null");
  return answer.c_str();
}
}

namespace {

bool InTestMode() {
  return EM_ASM_INT({ return new URLSearchParams(location.search).has('test') ? 1 : 0; }) != 0;
}

// The first scene is on screen once it is loaded and all its art is drawn.
void MarkFirstSceneDrawn(bool complete) {
  static bool marked = false;
  if (marked || !complete || engine::World::Current().activeScene().empty()) return;
  marked = true;
  EM_ASM({ performance.mark('first-scene-drawn'); });
}

}  // namespace

int main() {
  web::WebAppOptions options;
  options.recordSounds = InTestMode();
  // Lives as long as the page: the browser runs its frames after main returns.
  auto* app = new web::WebApp(options);
  if (!app->ok()) {
    EM_ASM({ if (Module['onNoWebGl']) Module['onNoWebGl'](); });
    return 1;
  }
  app->set_onFrameDrawn(MarkFirstSceneDrawn);
  OpenFirstScene();
  vantor_page_ready();
  app->Run();
  return 0;
}
