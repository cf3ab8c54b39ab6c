#pragma once
// Where mask-bound drawings may appear: the union of the frame's masks, each taken as its
// axis-aligned bounding rectangle on screen (a mask sprite's transparent parts still count).
// The union is cut into disjoint rectangles so that a drawing clipped to each in turn covers
// every pixel at most once, which keeps translucent drawings correct where masks overlap.

#include <SDL.h>

#include <vector>

namespace raster {

// Disjoint rectangles covering exactly the union of the given ones (empty ones are ignored).
std::vector<SDL_Rect> DisjointUnion(const std::vector<SDL_Rect>& rects);

}  // namespace raster
