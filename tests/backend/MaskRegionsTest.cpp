// Masked drawings are clipped to each rectangle of the masks' union in turn, so the pieces
// must cover the union exactly once: a gap loses pixels, an overlap draws translucent ones twice.
#include <gtest/gtest.h>

#include "platform/backend/raster/MaskRegions.h"

namespace {

struct UnionCase {
  const char* name;
  std::vector<SDL_Rect> masks;
};

class DisjointUnionTest : public ::testing::TestWithParam<UnionCase> {};

TEST_P(DisjointUnionTest, CoversTheUnionExactlyOnce) {
  const auto& masks = GetParam().masks;
  std::vector<SDL_Rect> pieces = raster::DisjointUnion(masks);
  // Right and bottom edges are exclusive, so in the "touching" case the column x = 5 belongs to
  // the second rectangle alone.
  auto inside = [](const SDL_Rect& r, int x, int y) { return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h; };
  // The largest mask edge in the cases is 30, so the scan from -2 to 39 also sees pieces that
  // spill past the union on any side.
  for (int y = -2; y < 40; ++y) {
    for (int x = -2; x < 40; ++x) {
      bool inUnion = false;
      for (const SDL_Rect& m : masks) inUnion = inUnion || (m.w > 0 && m.h > 0 && inside(m, x, y));
      int covered = 0;
      // Counts pieces instead of stopping at the first hit, so an overlap shows up as 2. In
      // "overlapping", pixel (7, 7) lies in both masks but must be covered by one piece.
      for (const SDL_Rect& p : pieces) covered += inside(p, x, y) ? 1 : 0;
      ASSERT_EQ(covered, inUnion ? 1 : 0) << "at " << x << "," << y;
    }
  }
}

// The cases range from no masks at all, which must give no coverage, to masks of zero width or
// height, which must add none.
INSTANTIATE_TEST_SUITE_P(Masks, DisjointUnionTest,
                         ::testing::Values(UnionCase{"none", {}},
                                           UnionCase{"one", {{3, 4, 10, 5}}},
                                           UnionCase{"overlapping", {{0, 0, 10, 10}, {5, 5, 10, 10}}},
                                           UnionCase{"nested", {{0, 0, 20, 20}, {5, 5, 3, 3}}},
                                           UnionCase{"apart", {{0, 0, 4, 4}, {10, 10, 4, 4}}},
                                           UnionCase{"cross", {{10, 0, 4, 30}, {0, 12, 30, 4}}},
                                           UnionCase{"touching", {{0, 0, 5, 5}, {5, 0, 5, 5}}},
                                           UnionCase{"empty ignored", {{0, 0, 0, 9}, {2, 2, 3, 0}, {1, 1, 2, 2}}}),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           // gtest allows only letters, digits and underscores in these names, so
                           // "empty ignored" becomes "empty_ignored".
                           for (char& c : name)
                             if (c == ' ') c = '_';
                           return name;
                         });

}  // namespace
