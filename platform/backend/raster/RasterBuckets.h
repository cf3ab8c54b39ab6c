#pragma once
// Raster sizes are rounded up to buckets so that a sprite or text whose drawn size tweens does
// not rasterise again every frame: steps of 8 px up to 128 px, then steps of a sixteenth of
// the enclosing power of two (at most ~12% above the drawn size, downscaled when drawn).

#include <algorithm>
#include <cmath>

namespace raster {

inline int RasterBucket(float pixels) {
  int needed = std::max(1, static_cast<int>(std::ceil(pixels - 1e-3f)));
  int step = 8;
  while (step * 16 < needed) step *= 2;
  return (needed + step - 1) / step * step;
}

// Text is drawn best at its exact size; small sizes keep whole pixels, large ones share buckets.
inline int TextBucket(float pixels) {
  if (pixels < 64) return std::max(1, static_cast<int>(std::lround(pixels)));
  return RasterBucket(pixels);
}

// Whether a cached raster first drawn at firstUsed and last at lastUsed goes at frame: after
// keepFrames unused, or after a tenth of that when it was only drawn over a span shorter than
// that tenth (the steps of a scale tween, the values of a counting score), which would
// otherwise pile up for the whole wait.
inline bool RasterExpired(long frame, long firstUsed, long lastUsed, long keepFrames) {
  const long briefFrames = keepFrames / 10;
  const bool brief = lastUsed - firstUsed < briefFrames;
  return frame - lastUsed > (brief ? briefFrames : keepFrames);
}

}  // namespace raster
