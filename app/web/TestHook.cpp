#include "app/web/TestHook.h"

#include <emscripten.h>

#include <cmath>

#include "app/sim/StateReport.h"
#include "game/board/Cells.h"
#include "game/board/Data.h"
#include "game/flow/Block.h"
#include "game/flow/Manager.h"
#include "game/presentation/NamedButton.h"
#include "platform/backend/web/WebApp.h"
#include "platform/backend/web/WebPlatform.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Json.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/UI.h"

namespace webhook {

namespace {

// A lifted piece floats this far above the finger, as the play controller places it.
constexpr float kLiftAboveFinger = 2.6f;

// Screen pixels count up from the bottom; the page's CSS pixels down from the top.
engine::Json CssPointOfScreen(engine::Vector2 screen) {
  const double ratio = emscripten_get_device_pixel_ratio();
  const double x = screen.x / ratio, y = (engine::Screen::height() - screen.y) / ratio;
  return engine::Json{{"x", x}, {"y", y}};
}

// Where the main camera shows a point of the world; none without a camera.
std::optional<engine::Json> CssPointOfWorld(engine::Vector3 world) {
  engine::Camera* camera = engine::Camera::main();
  if (camera == nullptr) return std::nullopt;
  return CssPointOfScreen(camera->WorldToScreenPoint(world).xy());
}

std::optional<std::string> Dumped(const std::optional<engine::Json>& point) {
  if (!point) return std::nullopt;
  return point->dump();
}

bool Near(float a, float b) { return std::fabs(a - b) < 1e-3f; }

// A piece rests once it sits in its slot at the tray's size and the tray has slid in: a new
// piece starts outside the screen and slides in, and one dropped where it does not fit flies
// back, so until then a finger aimed at where it is now may miss it.
bool RestsInSlot(const Block& piece) {
  const Manager& manager = *Manager::instance;
  engine::Transform* root = piece.transform();
  const auto slot = static_cast<size_t>(piece.idPosInBot);
  return slot < Data::POS_BLOCK_BOT.size() && Near(root->position().x, Data::POS_BLOCK_BOT[slot]) &&
         Near(root->localScale().x, Data::SCALE_BOT) && manager.blockTouched.get() != &piece &&
         (manager.bot == nullptr || Near(manager.bot->position().y, Manager::BOT_IN_Y));
}

engine::Vector3 CellWorldPosition(int row, int column) {
  const engine::Vector3 local = Data::MatrixToPos(row, column);
  Cells* board = Cells::instance;
  if (board == nullptr || board->transformsCells.empty() || board->transformsCells[0].empty()) return local;
  engine::Transform* boardSpace = board->transformsCells[0][0]->parent();
  return boardSpace != nullptr ? boardSpace->TransformPoint(local) : local;
}

}  // namespace

std::string StateJson() {
  static sim::StateReporter reporter;
  web::WebApp* app = web::WebApp::current();
  if (app == nullptr) return "null";
  return reporter.Report(app->world(), app->platform().playedSounds()).dump();
}

std::optional<std::string> PressPointJson(int slot) {
  if (Manager::instance == nullptr) return std::nullopt;
  for (Block* piece : Manager::instance->blocks) {
    if (piece == nullptr || piece->idPosInBot != slot) continue;
    engine::Transform* root = piece->transform();
    const auto* collider = piece->gameObject()->GetComponent<engine::BoxCollider2D>();
    std::optional<engine::Json> point =
        CssPointOfWorld(collider != nullptr ? root->TransformPoint({collider->offset.x, collider->offset.y, 0})
                                         : root->position());
    if (!point) return std::nullopt;
    (*point)["resting"] = RestsInSlot(*piece);
    return point->dump();
  }
  return std::nullopt;
}

std::optional<std::string> CellPointJson(int row, int column) {
  return Dumped(CssPointOfWorld(CellWorldPosition(row, column)));
}

std::optional<std::string> ButtonPointJson(const std::string& name) {
  const NamedButton* button = FindReachableButton(name);
  if (button == nullptr) return std::nullopt;
  const std::optional<engine::Vector2> centre = button->ScreenCentre();
  if (!centre) return std::nullopt;
  return CssPointOfScreen(*centre).dump();
}

std::optional<std::string> FocusedFieldPointJson() {
  const engine::InputField* field = engine::FocusedInputField();
  if (field == nullptr) return std::nullopt;
  auto* rect = field->gameObject()->GetComponent<engine::RectTransform>();
  if (rect == nullptr) return std::nullopt;
  return CssPointOfScreen(rect->screenTransform().Apply({0, 0})).dump();
}

std::optional<std::string> DropPointJson(int row, int column) {
  Block* piece = Manager::instance != nullptr ? Manager::instance->blockTouched.get() : nullptr;
  // Until the lift has ended the piece is still growing, which moves its anchor.
  if (piece == nullptr || piece->trans.empty() || !piece->isEffectMove) return std::nullopt;
  const engine::Vector3 anchorOffset = piece->trans[0]->position() - piece->transform()->position();
  engine::Vector3 finger = CellWorldPosition(row, column) - anchorOffset - engine::Vector3{0, kLiftAboveFinger, 0};
  finger.z = 0;
  return Dumped(CssPointOfWorld(finger));
}

}  // namespace webhook
