/*
 * Stores pitch points and interpolates between them; the points must be in order of time, at least
 * one, with frequencies above zero.
 */
#include "tools/synth/Contour.h"

#include <cmath>

namespace synth {

Contour::Contour(double hz) : points_{{0.0, hz}} {}

Contour::Contour(std::initializer_list<std::pair<double, double>> points) : points_(points) {}

Contour Contour::Glide(double fromHz, double toHz, double seconds) { return {{0.0, fromHz}, {seconds, toHz}}; }

double Contour::At(double seconds) const {
  if (seconds <= points_.front().first) return points_.front().second;
  for (std::size_t i = 1; i < points_.size(); ++i) {
    auto [endTime, endHz] = points_[i];
    // The strict comparison lets two points share a time as a sudden jump, without dividing by
    // zero.
    if (seconds < endTime) {
      auto [startTime, startHz] = points_[i - 1];
      double x = (seconds - startTime) / (endTime - startTime);
      // Halfway from 200 to 800 Hz this gives 200 * 4^0.5 = 400, one octave from each end.
      return startHz * std::pow(endHz / startHz, x);
    }
  }
  return points_.back().second;
}

}  // namespace synth
