#pragma once
// Names for what a player can tap and for the panels on screen, so that tools and tests reach
// a button as "PANEL/BUTTON" (the panel's component name, or "GamePlay" for the play screen's
// own buttons) and read which panels are shown, without knowing any panel's type. A scene puts
// a NamedButton on each button object and a NamedPanel on each panel root; nothing else is
// needed for them to be found.
//
// A button is either a UI button (an engine::Button with a RectTransform) or an object in the
// world with a box collider whose owner handles the touch itself; the latter reports each tap
// it answered through MarkHandled.

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

class NamedButton : public engine::Component {
 public:
  std::string panel;
  std::string button;

  std::string name() const { return panel + "/" + button; }
  // Where a finger touches it: the middle of its rect on screen, or of its collider seen by
  // the main camera; nothing when it has neither.
  std::optional<engine::Vector2> ScreenCentre() const;
  // A tap at its centre would reach it now: shown, interactable, not covered by another widget.
  bool Reachable() const;
  // Taps it has answered so far.
  int handledCount() const { return handled_; }
  void MarkHandled() { ++handled_; }

  void Awake() override;
  void OnDestroy() override;

 private:
  int handled_ = 0;
};

// Marks a panel's root: the panel counts as shown while that object is active.
class NamedPanel : public engine::Component {
 public:
  std::string panel;

  void Awake() override;
  void OnDestroy() override;
};

// The named buttons a tap would reach now, in the order they were made.
std::vector<NamedButton*> ReachableButtons();
NamedButton* FindReachableButton(const std::string& name);
// Names of the panels shown now, in the order they were made.
std::vector<std::string> ShownPanels();
