#pragma once
// Drives a decorative KeyframeAnimation at about 24 updates a second instead of every frame:
// the frame times add up, and each time they reach the interval the animation moves on by what
// has gathered; the interval is then taken off and the rest carries over. CustomSpine drives
// animations in the world, CustomSpineUI those on the canvas; both take the animation of their
// own object when none is wired.

#include "game/presentation/KeyframeAnimation.h"

class ThrottledAnimation : public engine::Component {
 public:
  static constexpr float DEFAULT_INTERVAL = 1.0f / 24;

  KeyframeAnimation* skeletonAnimation = nullptr;
  float timeInterval = DEFAULT_INTERVAL;

  void Start() override;
  void Update() override;

  // Manual updates performed so far.
  int updates() const { return updates_; }

 private:
  void ManualUpdate(float seconds);

  float deltaTime = 0;
  int updates_ = 0;
};

class CustomSpine : public ThrottledAnimation {};
class CustomSpineUI : public ThrottledAnimation {};
