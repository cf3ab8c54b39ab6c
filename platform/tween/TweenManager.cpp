/*
 * Holds the tweens of one world and plays them from the world's frame hook. StartTween builds a
 * state, Add stamps its first frame and lists it, and Update advances the list, then drops entries
 * that ended or became parts of a sequence. The free functions at the end forward to the current
 * world's manager.
 */
#include "platform/tween/TweenManager.h"

#include <algorithm>

#include "platform/engine/GameObject.h"

namespace tween {
namespace {

// Nested parts are excluded because their sequence plays them; advancing them here too would run
// them twice.
bool Playable(const TweenState& tween) { return tween.alive && !tween.nested; }

// The object itself, or a component on it.
bool BelongsTo(const engine::Object* candidate, const engine::Object* target) {
  // A tween without a target or link yields null here and must not match, even if the target asked
  // for is null.
  if (!candidate) return false;
  if (candidate == target) return true;
  auto* component = dynamic_cast<const engine::Component*>(candidate);
  return component && component->gameObject() == target;
}

void End(TweenState& tween, bool complete) {
  if (complete)
    tween.Complete();
  else
    tween.Stop();
}

}  // namespace

TweenManager::TweenManager(engine::World& world) : world_(world) {
  world_.AddFrameHook([this] { Update(); });
}

TweenManager& TweenManager::Current() { return engine::World::Current().Extension<TweenManager>(); }

std::shared_ptr<TweenState> TweenManager::Add(std::shared_ptr<TweenState> tween) {
  tween->firstFrame = world_.time().frameCount + 1;
  tweens_.push_back(tween);
  return tween;
}

void TweenManager::Update() {
  const engine::TimeState& time = world_.time();
  // Indexed, not iterated: callbacks append to the list while it is walked.
  for (size_t i = 0; i < tweens_.size(); ++i) {
    // Refers to the state itself, not to the list slot, so it stays valid when a callback's Add
    // makes the vector reallocate. Nothing is erased until the loop is over.
    TweenState& tween = *tweens_[i];
    if (!Playable(tween) || tween.paused || time.frameCount < tween.firstFrame) continue;
    tween.Advance(tween.ignoreTimeScale ? time.unscaledDeltaTime : time.deltaTime);
  }
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const auto& tween) { return !Playable(*tween); }),
                tweens_.end());
}

void TweenManager::KillAll(bool complete) {
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    // A copy, not a reference to the slot: ending the tween may run a callback that appends and
    // moves the slots.
    std::shared_ptr<TweenState> tween = tweens_[i];
    if (Playable(*tween)) End(*tween, complete);
  }
}

void TweenManager::SetAllPaused(bool paused) {
  for (auto& tween : tweens_)
    if (Playable(*tween)) tween->paused = paused;
}

int TweenManager::Kill(const engine::Object* target, bool complete) {
  int killed = 0;
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    std::shared_ptr<TweenState> tween = tweens_[i];
    // Ended tweens stay listed until the next Update, so without this check they would be counted
    // as killed again.
    if (!Playable(*tween)) continue;
    if (!BelongsTo(tween->target.get(), target) && !BelongsTo(tween->link.get(), target)) continue;
    End(*tween, complete);
    ++killed;
  }
  return killed;
}

int TweenManager::ActiveCount() const {
  return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return Playable(*t); }));
}

TweenHandle StartTween(std::unique_ptr<Track> track, engine::Object* target, float duration) {
  auto tween = std::make_shared<TweenState>();
  tween->track = std::move(track);
  tween->target = target;
  tween->hasTarget = target != nullptr;
  tween->duration = duration;
  return TweenHandle(TweenManager::Current().Add(std::move(tween)));
}

void KillAll(bool complete) { TweenManager::Current().KillAll(complete); }
void PauseAll() { TweenManager::Current().SetAllPaused(true); }
void PlayAll() { TweenManager::Current().SetAllPaused(false); }
int Kill(const engine::Object* target, bool complete) { return TweenManager::Current().Kill(target, complete); }
int ActiveCount() { return TweenManager::Current().ActiveCount(); }

}  // namespace tween
