// The game in the browser: the play scene on the web backend, the performance mark of the
// first complete frame of the board, and with `?test` in the address the page's test hook.
#include <emscripten.h>

#include <string>

#include "app/web/TestHook.h"
#include "game/board/Cells.h"
#include "game/flow/Manager.h"
#include "platform/backend/web/WebApp.h"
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

constexpr int kClassicVariant = 8;

bool InTestMode() {
  return EM_ASM_INT({ return new URLSearchParams(location.search).has('test') ? 1 : 0; }) != 0;
}

// The play scene is on screen once its board and tray are there and all their art is drawn.
void MarkBoardDrawn(bool complete) {
  static bool marked = false;
  if (marked || !complete || Cells::instance == nullptr || Manager::instance == nullptr ||
      Manager::instance->bot == nullptr)
    return;
  marked = true;
  EM_ASM({ performance.mark('board-drawn'); });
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
  app->set_onFrameDrawn(MarkBoardDrawn);
  OpenFirstScene(kClassicVariant);
  vantor_page_ready();
  app->Run();
  return 0;
}
