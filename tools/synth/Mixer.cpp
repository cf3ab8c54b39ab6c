/*
 * Sums voices into one buffer at sample positions, then finishes the mix in a single closing step.
 * Whether the track loops decides both halves: how a voice past the end is placed, and how the
 * offset is removed. The mix is left unclamped while voices are added, since the closing step
 * scales the peak anyway.
 */
#include "tools/synth/Mixer.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

#include "tools/synth/Filters.h"

namespace synth {
namespace {

// Below hearing, but high enough to drain the offset a pitch-dropping boom leaves behind.
constexpr double DC_CORNER_HZ = 20.0;
// A one-shot always ends on exact silence, whatever its last voice did.
constexpr double END_FADE_SECONDS = 0.005;

void RemoveDcFromOneShot(Signal& samples) {
  // Subtracting a low-passed copy makes a high-pass filter, which follows an offset that changes
  // over time.
  OnePoleLowPass drift(DC_CORNER_HZ);
  for (float& sample : samples) sample -= drift.Process(sample);
}

// A loop's offset is one constant, so subtracting its mean keeps the seam intact.
void RemoveDcFromLoop(Signal& samples) {
  double sum = std::accumulate(samples.begin(), samples.end(), 0.0);
  auto mean = static_cast<float>(sum / static_cast<double>(samples.size()));
  for (float& sample : samples) sample -= mean;
}

void FadeOutEnd(Signal& samples) {
  std::size_t fade = std::min(samples.size(), SecondsToSamples(END_FADE_SECONDS));
  for (std::size_t i = 0; i < fade; ++i) {
    // x reaches exactly 1 on the last sample, so that sample becomes zero. A clip shorter than the
    // fade is faded over its whole length.
    double x = static_cast<double>(i + 1) / static_cast<double>(fade);
    samples[samples.size() - fade + i] *= static_cast<float>((1.0 - x) * (1.0 - x));
  }
}

void NormalisePeak(Signal& samples) {
  float peak = 0;
  for (float sample : samples) peak = std::max(peak, std::abs(sample));
  // A silent mix has no peak to divide by and stays as it is.
  if (peak <= 0) return;
  auto gain = static_cast<float>(std::pow(10.0, MASTER_PEAK_DBFS / 20.0) / peak);
  for (float& sample : samples) sample *= gain;
}

}  // namespace

Track::Track(std::size_t lengthSamples, bool looping) : samples_(lengthSamples, 0.0f), looping_(looping) {}

Track Track::OneShot() { return Track(0, false); }

Track Track::Loop(std::size_t lengthSamples) { return Track(lengthSamples, true); }

void Track::Add(const Signal& voice, double startSeconds, float gain) {
  AddAt(voice, SecondsToSamples(startSeconds), gain);
}

void Track::AddAt(const Signal& voice, std::size_t startSample, float gain) {
  if (looping_) {
    // The length stays fixed and the index wraps: in a loop of 1000 samples, a voice of 300
    // starting at 900 fills 900 to 999, then 0 to 199.
    for (std::size_t i = 0; i < voice.size(); ++i) samples_[(startSample + i) % samples_.size()] += gain * voice[i];
    return;
  }
  samples_.resize(std::max(samples_.size(), startSample + voice.size()), 0.0f);
  for (std::size_t i = 0; i < voice.size(); ++i) samples_[startSample + i] += gain * voice[i];
}

// Callable only on an rvalue, because the buffer is moved out and the track is spent. Normalising
// comes last, since the earlier steps alter the peak. A loop gets no end fade, which would leave a
// dip at its seam.
Signal Track::Master() && {
  if (looping_) {
    RemoveDcFromLoop(samples_);
  } else {
    RemoveDcFromOneShot(samples_);
    FadeOutEnd(samples_);
  }
  NormalisePeak(samples_);
  return std::move(samples_);
}

}  // namespace synth
