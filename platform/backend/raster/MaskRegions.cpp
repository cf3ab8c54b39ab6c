#include "platform/backend/raster/MaskRegions.h"

#include <algorithm>
#include <utility>

namespace raster {

// Cuts the plane into horizontal bands at every top and bottom edge; inside a band the union
// is a set of x intervals, merged from the rectangles that span the band.
std::vector<SDL_Rect> DisjointUnion(const std::vector<SDL_Rect>& rects) {
  std::vector<SDL_Rect> solid;
  std::vector<int> ys;
  for (const SDL_Rect& r : rects) {
    if (r.w <= 0 || r.h <= 0) continue;
    solid.push_back(r);
    ys.insert(ys.end(), {r.y, r.y + r.h});
  }
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

  std::vector<SDL_Rect> out;
  std::vector<std::pair<int, int>> spans;
  for (size_t j = 0; j + 1 < ys.size(); ++j) {
    int top = ys[j], bottom = ys[j + 1];
    spans.clear();
    for (const SDL_Rect& r : solid)
      if (r.y <= top && r.y + r.h >= bottom) spans.emplace_back(r.x, r.x + r.w);
    std::sort(spans.begin(), spans.end());
    for (size_t i = 0; i < spans.size();) {
      int left = spans[i].first, right = spans[i].second;
      for (++i; i < spans.size() && spans[i].first <= right; ++i) right = std::max(right, spans[i].second);
      out.push_back(SDL_Rect{left, top, right - left, bottom - top});
    }
  }
  return out;
}

}  // namespace raster
