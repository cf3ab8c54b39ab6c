/*
 * Keeps rosters of named buttons and panels for the current world and answers which of them a
 * player could use now. Components enter a roster in Awake and leave it in OnDestroy, so the lists
 * hold no dead pointers. A query filters its roster by the live state of the scene and sorts the
 * result by creation index; nothing is cached between calls.
 */
#include "game/presentation/NamedButton.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Camera.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/Registry.h"
#include "platform/engine/UI.h"
#include "platform/engine/World.h"

namespace {

constexpr float kSmallestArea = 1.0f;  // square pixels

struct NamedThings {
  explicit NamedThings(engine::World&) {}
  engine::Roster<NamedButton> buttons;
  engine::Roster<NamedPanel> panels;
};

// The rosters belong to the current world rather than to the program, so buttons of one world are
// not listed in another.
NamedThings& Current() { return engine::World::Current().Extension<NamedThings>(); }

template <class T>
bool MadeBefore(const T* a, const T* b) {
  return a->gameObject()->creationIndex() < b->gameObject()->creationIndex();
}

bool Shown(const engine::GameObject* object) { return object->activeInHierarchy() && !object->isDestroyPending(); }

// A raycast may hit a label or icon inside a button, so the search climbs from the hit object to
// the nearest Button.
engine::Button* ButtonAbove(engine::GameObject* object) {
  for (engine::Transform* t = object->transform(); t != nullptr; t = t->parent())
    if (auto* found = t->gameObject()->GetComponent<engine::Button>()) return found;
  return nullptr;
}

}  // namespace

std::optional<engine::Vector2> NamedButton::ScreenCentre() const {
  // The rect is tried first, so an object with both a rect and a collider is placed as a widget
  // and needs no camera.
  if (auto* rect = gameObject()->GetComponent<engine::RectTransform>())
    return rect->screenTransform().Apply({0, 0});
  auto* collider = gameObject()->GetComponent<engine::BoxCollider2D>();
  engine::Camera* camera = engine::Camera::main();
  if (collider == nullptr || camera == nullptr) return std::nullopt;
  // The collider's offset is in local space, so it goes through the transform before the camera
  // maps it to the screen.
  const engine::Vector3 middle = transform()->TransformPoint({collider->offset.x, collider->offset.y, 0});
  return camera->WorldToScreenPoint(middle).xy();
}

bool NamedButton::Reachable() const {
  if (!Shown(gameObject())) return false;
  const std::optional<engine::Vector2> centre = ScreenCentre();
  if (!centre) return false;
  engine::GameObject* top = engine::RaycastUI(*centre);
  if (auto* ui = gameObject()->GetComponent<engine::Button>()) {
    // A button shrunk to nothing (still growing into view) offers no place to touch.
    auto* rect = gameObject()->GetComponent<engine::RectTransform>();
    if (rect == nullptr) return false;
    const engine::Affine2D quad = rect->screenTransform();
    // The determinant is the factor by which the transform scales area: 0.5 by 0.5 without
    // rotation gives 0.25, below the limit. Its sign is dropped because mirroring makes it
    // negative.
    if (std::fabs(quad.a * quad.d - quad.b * quad.c) < kSmallestArea) return false;
    // The topmost widget must belong to this very button; its own label on top is fine, another
    // button's is not.
    return ui->interactable && ui->isActiveAndEnabled() && top != nullptr && ButtonAbove(top) == ui;
  }
  // A world button is reached by a touch that no widget catches first.
  auto* collider = gameObject()->GetComponent<engine::BoxCollider2D>();
  return collider != nullptr && collider->isActiveAndEnabled() && top == nullptr;
}

void NamedButton::Awake() {
  Current().buttons.Add(this);
  if (auto* ui = gameObject()->GetComponent<engine::Button>()) {
    // The listener holds a handle instead of this, so a tap after this component is gone does
    // nothing. The Button must already be on the object when Awake runs for its taps to be counted
    // here.
    engine::Ref<NamedButton> self(this);
    ui->AddListener([self] {
      if (self) self->MarkHandled();
    });
  }
}

void NamedButton::OnDestroy() { Current().buttons.Remove(this); }

void NamedPanel::Awake() { Current().panels.Add(this); }

void NamedPanel::OnDestroy() { Current().panels.Remove(this); }

std::vector<NamedButton*> ReachableButtons() {
  std::vector<NamedButton*> reachable;
  for (NamedButton* button : Current().buttons.items())
    if (button->Reachable()) reachable.push_back(button);
  std::stable_sort(reachable.begin(), reachable.end(), MadeBefore<NamedButton>);
  return reachable;
}

NamedButton* FindReachableButton(const std::string& name) {
  // Names need not be unique: the earliest made reachable button wins, and hidden or covered ones
  // with the same name are passed over.
  for (NamedButton* button : ReachableButtons())
    if (button->name() == name) return button;
  return nullptr;
}

std::vector<std::string> ShownPanels() {
  std::vector<NamedPanel*> panels;
  for (NamedPanel* panel : Current().panels.items())
    if (Shown(panel->gameObject())) panels.push_back(panel);
  std::stable_sort(panels.begin(), panels.end(), MadeBefore<NamedPanel>);
  std::vector<std::string> names;
  for (const NamedPanel* panel : panels) names.push_back(panel->panel);
  return names;
}
