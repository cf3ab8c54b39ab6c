#include "platform/backend/raster/MaskRegions.h"

#include <algorithm>

namespace raster {

std::vector<SDL_Rect> DisjointUnion(const std::vector<SDL_Rect>& rects) {
  std::vector<SDL_Rect> solid;
  for (const SDL_Rect& r : rects)
    if (r.w > 0 && r.h > 0) solid.push_back(r);
  std::vector<int> xs, ys;
  for (const SDL_Rect& r : solid) {
    xs.insert(xs.end(), {r.x, r.x + r.w});
    ys.insert(ys.end(), {r.y, r.y + r.h});
  }
  for (auto* edges : {&xs, &ys}) {
    std::sort(edges->begin(), edges->end());
    edges->erase(std::unique(edges->begin(), edges->end()), edges->end());
  }
  auto covers = [&](int x, int y) {
    return std::any_of(solid.begin(), solid.end(),
                       [&](const SDL_Rect& r) { return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h; });
  };
  // Each horizontal band between consecutive edges becomes runs of covered cells.
  std::vector<SDL_Rect> out;
  for (size_t j = 0; j + 1 < ys.size(); ++j) {
    int top = ys[j], bottom = ys[j + 1];
    size_t i = 0;
    while (i + 1 < xs.size()) {
      if (!covers(xs[i], top)) {
        ++i;
        continue;
      }
      size_t end = i + 1;
      while (end + 1 < xs.size() && covers(xs[end], top)) ++end;
      out.push_back(SDL_Rect{xs[i], top, xs[end] - xs[i], bottom - top});
      i = end;
    }
  }
  return out;
}

}  // namespace raster
