// The game in the browser: the first scene on the web backend, the performance marks of its
// first complete frame and of the board's, and with `?test` in the address the page's test hook.
#include <emscripten.h>

#include <string>

#include "app/web/TestHook.h"
#include "game/board/Cells.h"
#include "game/flow/Manager.h"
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
EMSCRIPTEN_KEEPALIVE const char* vantor_test_cell_point(int row, int column) {
  static std::string answer;
  answer = webhook::CellPointJson(row, column).value_or("null");
  return answer.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* vantor_test_button_point(const char* name) {
  static std::string answer;
  answer = webhook::ButtonPointJson(name).value_or("null");
  return answer.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* vantor_test_field_point() {
  static std::string answer;
  answer = webhook::FocusedFieldPointJson().value_or("null");
  return answer.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* vantor_test_drop_point(int row, int column) {
  static std::string answer;
  answer = webhook::DropPointJson(row, column).value_or("null");
  return answer.c_str();
}
EMSCRIPTEN_KEEPALIVE void vantor_test_redraw_whole() {
  if (web::WebApp* app = web::WebApp::current()) app->RedrawWhole();
}
}

namespace {

bool InTestMode() {
  return EM_ASM_INT({ return new URLSearchParams(location.search).has('test') ? 1 : 0; }) != 0;
}

// The first scene is on screen once it is loaded and all its art is drawn; the play scene once
// its board and tray are there and all their art is drawn (whichever scene came first).
void MarkScenesDrawn(bool complete) {
  static bool firstSceneMarked = false, boardMarked = false;
  if (!complete) return;
  if (!firstSceneMarked && !engine::World::Current().activeScene().empty()) {
    firstSceneMarked = true;
    // The page hears of it while the canvas still holds the frame.
    EM_ASM({
      performance.mark('first-scene-drawn');
      if (Module['onFirstSceneDrawn']) Module['onFirstSceneDrawn']();
    });
  }
  if (!boardMarked && Cells::instance != nullptr && Manager::instance != nullptr && Manager::instance->bot != nullptr) {
    boardMarked = true;
    EM_ASM({ performance.mark('board-drawn'); });
  }
}

}  // namespace

int main() {
  web::WebAppOptions options;
  options.recordSounds = InTestMode();
  // Lives as long as the page: the browser runs its frames after main returns.
  auto* app = new web::WebApp(options);
  app->set_onFrameDrawn(MarkScenesDrawn);
  OpenFirstScene();
  EM_ASM({ performance.mark('vantor-first-scene-built'); });
  if (!app->MakeDrawingContext()) {
    EM_ASM({ if (Module['onNoWebGl']) Module['onNoWebGl'](); });
    return 1;
  }
  EM_ASM({ performance.mark('vantor-drawing-context-made'); });
  vantor_page_ready();
  app->Run();
  return 0;
}
