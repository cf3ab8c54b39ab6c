#pragma once
// Our small animation player for decorations, cracks and celebrations: named clips, each a set
// of tracks that move one part (a transform with a sprite renderer or a UI image) through
// keyframes of position, scale, rotation, opacity and sprite. Between two keys the numbers
// blend linearly; the sprite switches when its key is reached, so a track of sprite keys is a
// frame-by-frame animation. One clip plays at a time; a clip that does not loop holds its last
// keys and reports its end once.
//
// It advances only when told to (Advance), so a throttled driver decides how often it moves
// (CustomSpine in the world, CustomSpineUI on the canvas).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Rendering.h"
#include "platform/engine/UI.h"

struct AnimationKey {
  float time = 0;
  engine::Vector3 position;
  engine::Vector3 scale = engine::Vector3::one();
  float rotation = 0;  // degrees around z
  float alpha = 1;
  const engine::Sprite* sprite = nullptr;  // nullptr keeps the sprite as it is
};

struct AnimationTrack {
  engine::Transform* part = nullptr;
  engine::SpriteRenderer* renderer = nullptr;  // in the world
  engine::Image* image = nullptr;              // on the canvas
  std::vector<AnimationKey> keys;              // in time order
};

struct AnimationClip {
  std::string name;
  float duration = 1;
  std::vector<AnimationTrack> tracks;
};

class KeyframeAnimation : public engine::Component {
 public:
  std::vector<AnimationClip> clips;
  // Called when a clip that does not loop reaches its end.
  std::function<void(const std::string& clip)> onComplete;

  // Starts the named clip from its beginning; an unknown name stops the player where it is.
  void SetAnimation(const std::string& name, bool loop);
  // Moves the playing clip on by seconds and shows where it is.
  void Advance(float seconds);

  const std::string& currentClip() const { return current_; }
  float clipTime() const { return time_; }
  bool isPlaying() const { return playing_ != nullptr; }

 private:
  void Apply();

  const AnimationClip* playing_ = nullptr;
  std::string current_;
  bool loop_ = false;
  float time_ = 0;
};
