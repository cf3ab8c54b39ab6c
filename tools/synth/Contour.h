#pragma once
// A frequency that moves over time: a list of (seconds, Hz) points joined by glides that are
// even in pitch (exponential in Hz), held flat before the first and after the last point.

#include <initializer_list>
#include <utility>
#include <vector>

namespace synth {

class Contour {
 public:
  // Implicit on purpose: a plain number is a steady frequency.
  Contour(double hz);
  Contour(std::initializer_list<std::pair<double, double>> points);
  // From one frequency to another over the given seconds.
  static Contour Glide(double fromHz, double toHz, double seconds);

  double At(double seconds) const;

 private:
  std::vector<std::pair<double, double>> points_;
};

}  // namespace synth
