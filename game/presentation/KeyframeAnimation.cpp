/*
 * Plays clips by sampling them onto scene objects. SetAnimation picks a clip and shows its first
 * pose, and Advance moves the clock and shows the next one; both go through Apply, which asks
 * PoseAt for each track's pose and writes it to the track's part, renderer and image. playing_
 * points into clips, so that vector must not change while a clip plays.
 */
#include "game/presentation/KeyframeAnimation.h"

#include <cmath>

namespace {

engine::Vector3 Blend(engine::Vector3 a, engine::Vector3 b, float t) { return a + (b - a) * t; }

// The pose of a track at a time: the keys around it blended, the last sprite key reached.
AnimationKey PoseAt(const std::vector<AnimationKey>& keys, float time) {
  // Needs at least one key, which Apply ensures by skipping empty tracks.
  AnimationKey pose = keys.front();
  pose.sprite = nullptr;
  // Keys are in time order, so the last match is the newest sprite reached. If no reached key has
  // one, the sprite stays null and Apply leaves the shown one alone.
  for (const AnimationKey& key : keys)
    if (key.time <= time && key.sprite != nullptr) pose.sprite = key.sprite;
  if (time <= keys.front().time) {
    pose.sprite = keys.front().sprite ? keys.front().sprite : pose.sprite;
    return pose;
  }
  for (size_t k = 1; k < keys.size(); ++k) {
    const AnimationKey& from = keys[k - 1];
    const AnimationKey& to = keys[k];
    if (time > to.time) continue;
    const float span = to.time - from.time;
    // With keys at 1 s and 3 s, a time of 1.5 s gives t = 0.25, so an x going from 0 to 8 stands
    // at 2.
    const float t = span > 0 ? (time - from.time) / span : 1;
    pose.position = Blend(from.position, to.position, t);
    pose.scale = Blend(from.scale, to.scale, t);
    pose.rotation = from.rotation + (to.rotation - from.rotation) * t;
    pose.alpha = from.alpha + (to.alpha - from.alpha) * t;
    return pose;
  }
  const AnimationKey& last = keys.back();
  pose.position = last.position;
  pose.scale = last.scale;
  pose.rotation = last.rotation;
  pose.alpha = last.alpha;
  return pose;
}

}  // namespace

void KeyframeAnimation::SetAnimation(const std::string& name, bool loop) {
  playing_ = nullptr;
  for (const AnimationClip& clip : clips)
    if (clip.name == name) playing_ = &clip;
  if (playing_ == nullptr) return;
  current_ = name;
  loop_ = loop;
  time_ = 0;
  Apply();
}

void KeyframeAnimation::Advance(float seconds) {
  if (playing_ == nullptr) return;
  time_ += seconds;
  const float duration = playing_->duration;
  bool finished = false;
  if (time_ >= duration) {
    if (loop_ && duration > 0) {
      // Keeps the overshoot so the loop stays in step: 2.3 s into a 1 s clip continues at 0.3 s.
      time_ = std::fmod(time_, duration);
    } else {
      time_ = duration;
      finished = true;
    }
  }
  Apply();
  if (!finished) return;
  // The name is copied and the player stopped before the call, so the handler can start another
  // clip through SetAnimation without that clip being cleared or its argument changing.
  const std::string clip = current_;
  playing_ = nullptr;
  if (onComplete) onComplete(clip);
}

void KeyframeAnimation::Apply() {
  for (const AnimationTrack& track : playing_->tracks) {
    if (track.part == nullptr || track.keys.empty()) continue;
    const AnimationKey pose = PoseAt(track.keys, time_);
    // Widgets on the canvas are placed by their rect, objects in the world by their transform.
    if (auto* rect = track.part->gameObject()->GetComponent<engine::RectTransform>())
      rect->anchoredPosition = pose.position.xy();
    else
      track.part->set_localPosition(pose.position);
    track.part->set_localScale(pose.scale);
    track.part->set_localEulerAngles({0, 0, pose.rotation});
    if (track.renderer != nullptr) {
      track.renderer->color.a = pose.alpha;
      if (pose.sprite != nullptr) track.renderer->sprite = pose.sprite;
    }
    if (track.image != nullptr) {
      track.image->color.a = pose.alpha;
      if (pose.sprite != nullptr) track.image->sprite = pose.sprite;
    }
  }
}
