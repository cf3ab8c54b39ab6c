// Sequences: one timeline of parts, each a tween placed at a time or a callback at a time. The
// sequence's playhead moves through the timeline, and every part plays the stretch of it that
// the playhead covers. A frame that jumps over several part boundaries stops at each of them
// in time order, so that callbacks and completions fire in timeline order and a tween that
// follows another on the same object captures its start after the first one has landed.

#include <algorithm>
#include <vector>

#include "platform/tween/TweenManager.h"
#include "platform/tween/TweenState.h"

namespace tween {
namespace {

class SequenceTrack final : public Track {
 public:
  explicit SequenceTrack(TweenState& owner) : owner_(owner) {}

  // Parts are added before the sequence begins playing; later ones are ignored.
  void Insert(double at, std::shared_ptr<TweenState> tween) {
    if (owner_.started || tween->nested || tween.get() == &owner_) return;
    tween->nested = true;
    if (tween->loops < 0) tween->loops = 1;  // a timeline needs an end: an endless part plays once
    double start = at + tween->delay;
    double end = start + tween->TotalDuration();
    parts_.push_back(Part{start, end, std::move(tween), nullptr});
    Lengthen(end);
  }

  void AddCallback(double at, std::function<void()> callback) {
    if (owner_.started) return;
    parts_.push_back(Part{at, at, nullptr, std::move(callback)});
    Lengthen(at);
  }

  void Extend(double seconds) {
    if (!owner_.started) Lengthen(length_ + seconds);
  }

  double length() const { return length_; }

  void Capture(engine::Object*) override {
    std::stable_sort(parts_.begin(), parts_.end(), [](const Part& a, const Part& b) { return a.start < b.start; });
    for (const Part& part : parts_) {
      stops_.push_back(part.start);
      stops_.push_back(part.end);
    }
    std::sort(stops_.begin(), stops_.end());
    stops_.erase(std::unique(stops_.begin(), stops_.end()), stops_.end());
  }

  void Apply(engine::Object*, float progress) override { MoveTo(std::clamp(progress, 0.0f, 1.0f) * length_); }

  void BeginLoop(bool restart) override {
    for (Part& part : parts_) part.reached = false;
    // Later parts first, so that where parts share an object the earliest start value wins.
    for (size_t i = parts_.size(); i-- > 0;) {
      TweenState* tween = parts_[i].tween.get();
      if (!tween || !tween->alive || !tween->started) continue;
      if (tween->track) tween->track->BeginLoop(restart);
      if (restart) {
        tween->elapsed = 0;
        tween->loop = 0;
        tween->Render();
      }
    }
    if (restart) {
      playhead_ = 0;
      visited_ = false;  // the new loop fires what lies at its very start
    }
  }

  void End() override {
    for (Part& part : parts_)
      if (part.tween) part.tween->Stop();
  }

 private:
  struct Part {
    double start;
    double end;
    std::shared_ptr<TweenState> tween;  // either a tween
    std::function<void()> callback;     // or a callback
    bool reached = false;               // completed or called in this loop
  };

  void Lengthen(double end) {
    length_ = std::max(length_, end);
    owner_.duration = static_cast<float>(length_);
  }

  void MoveTo(double time) {
    if (visited_ && time == playhead_) return;
    visited_ = true;
    bool forward = time >= playhead_;
    if (forward) {
      for (double stop : stops_) {
        if (stop <= playhead_) continue;
        if (stop >= time || !owner_.alive) break;
        PlayAt(stop, true);
      }
    } else {
      for (auto stop = stops_.rbegin(); stop != stops_.rend(); ++stop) {
        if (*stop >= playhead_) continue;
        if (*stop <= time || !owner_.alive) break;
        PlayAt(*stop, false);
      }
    }
    if (owner_.alive) PlayAt(time, forward);
  }

  // Shows every part at time; callbacks and completions fire only while playing forward.
  // Indexed, and re-checked after every callback: a callback may end the whole sequence.
  void PlayAt(double time, bool forward) {
    playhead_ = time;
    const size_t count = parts_.size();
    for (size_t n = 0; n < count && owner_.alive; ++n) PlayPart(parts_[forward ? n : count - 1 - n], time, forward);
  }

  void PlayPart(Part& part, double time, bool forward) {
    bool reaches = forward && !part.reached && time + kTimeEpsilon >= part.end;
    if (part.callback) {
      if (!reaches) return;
      part.reached = true;
      part.callback();
      return;
    }
    TweenState& tween = *part.tween;
    if (!tween.alive) return;
    bool begins = !tween.started;
    if (begins && (!forward || time + kTimeEpsilon < part.start || !tween.Begin())) return;
    double local = std::clamp(time - part.start, 0.0, part.end - part.start);
    if (begins || local != tween.elapsed) {
      tween.elapsed = local;
      if (!tween.Render()) return;
      if (tween.onUpdate) tween.onUpdate();
    }
    if (reaches && tween.alive) {
      part.reached = true;
      if (tween.onComplete) tween.onComplete();
    }
  }

  TweenState& owner_;
  std::vector<Part> parts_;
  std::vector<double> stops_;  // every part's start and end, in time order
  double length_ = 0;
  double playhead_ = 0;
  bool visited_ = false;
};

SequenceTrack* TrackOf(const TweenHandle& handle) {
  auto tween = handle.state();
  return tween ? static_cast<SequenceTrack*>(tween->track.get()) : nullptr;
}

}  // namespace

Sequence::Sequence() {
  auto tween = std::make_shared<TweenState>();
  tween->track = std::make_unique<SequenceTrack>(*tween);
  // A timeline keeps its parts' own pace unless it is given an ease.
  tween->ease = Ease::Linear;
  handle_ = TweenHandle(TweenManager::Current().Add(std::move(tween)));
}

Sequence& Sequence::Append(TweenHandle tween) {
  auto* track = TrackOf(handle_);
  auto part = tween.state();
  if (track && part) track->Insert(track->length(), std::move(part));
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (auto* track = TrackOf(handle_)) track->Extend(seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  if (auto* track = TrackOf(handle_)) track->AddCallback(track->length(), std::move(callback));
  return *this;
}

Sequence& Sequence::Insert(float atSeconds, TweenHandle tween) {
  auto* track = TrackOf(handle_);
  auto part = tween.state();
  if (track && part) track->Insert(atSeconds, std::move(part));
  return *this;
}

}  // namespace tween
