// The browser redraws only where a frame differs from the last one, so a change the damage
// misses leaves stale pixels on the phone's screen until something else redraws them.
#include <gtest/gtest.h>

#include <random>

#include "platform/backend/web/FrameDamage.h"
#include "platform/backend/web/FrameEncoder.h"

namespace {

using web::FrameDamage;
using web::PixelRect;

constexpr int kWidth = 400, kHeight = 800;

// One axis-aligned quad centred at (x, y), as the encoder records it.
struct Quad {
  float x, y, w, h;
  int id = 1;
  float alpha = 1;
};

std::vector<float> Frame(const std::vector<Quad>& quads) {
  std::vector<float> records;
  for (const Quad& q : quads)
    records.insert(records.end(), {1, static_cast<float>(q.id), q.w, 0, 0, q.h, q.x, q.y, 1, 1, 1, q.alpha, 0, 64, 64, 0});
  return records;
}

bool Inside(const PixelRect& r, float x, float y) { return x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1; }
bool InAny(const std::vector<PixelRect>& rects, float x, float y) {
  for (const PixelRect& r : rects)
    if (Inside(r, x, y)) return true;
  return false;
}
bool Covers(const std::vector<PixelRect>& rects, const Quad& q) {
  for (const PixelRect& r : rects)
    if (r.x0 <= q.x - q.w / 2 && r.x1 >= q.x + q.w / 2 && r.y0 <= q.y - q.h / 2 && r.y1 >= q.y + q.h / 2) return true;
  return false;
}
long Area(const std::vector<PixelRect>& rects) {
  long area = 0;
  for (const PixelRect& r : rects) area += r.Area();
  return area;
}

const std::vector<Quad> kBoard = {
    {200, 400, 400, 800, 1},  // background
    {200, 300, 300, 300, 2},  // board
    {100, 200, 40, 40, 3},    {150, 200, 40, 40, 3}, {200, 200, 40, 40, 4}, {250, 200, 40, 40, 5},
    {100, 250, 40, 40, 3},    {150, 250, 40, 40, 4}, {200, 250, 40, 40, 5}, {250, 250, 40, 40, 3},
    {200, 60, 120, 50, 6},    // score
    {100, 700, 60, 60, 7},    {300, 700, 60, 60, 8},  // tray
};

TEST(FrameDamageTest, AnUnchangedFrameRedrawsNothing) {
  FrameDamage damage;
  EXPECT_TRUE(damage.Between(Frame(kBoard), Frame(kBoard), kWidth, kHeight).empty());
}

TEST(FrameDamageTest, WithoutAFrameBeforeTheWholeCanvasIsDrawn) {
  FrameDamage damage;
  EXPECT_EQ(damage.Between({}, Frame(kBoard), kWidth, kHeight), (std::vector<PixelRect>{{0, 0, kWidth, kHeight}}));
}

struct ChangeCase {
  const char* name;
  std::vector<Quad> after;
  std::vector<Quad> mustCover;  // the old and new places of what changed
  long mostArea;                // what a tight redraw costs at most
};

void PrintTo(const ChangeCase& c, std::ostream* out) { *out << c.name; }

std::vector<Quad> With(std::vector<Quad> quads, size_t index, Quad replacement) {
  quads[index] = replacement;
  return quads;
}
std::vector<Quad> Inserted(std::vector<Quad> quads, size_t index, Quad quad) {
  quads.insert(quads.begin() + static_cast<long>(index), quad);
  return quads;
}
std::vector<Quad> Removed(std::vector<Quad> quads, size_t index) {
  quads.erase(quads.begin() + static_cast<long>(index));
  return quads;
}
std::vector<Quad> Swapped(std::vector<Quad> quads, size_t a, size_t b) {
  std::swap(quads[a], quads[b]);
  return quads;
}

class FrameChangeTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(FrameChangeTest, RedrawsWhereTheFrameChangedAndLittleElse) {
  const ChangeCase& c = GetParam();
  FrameDamage damage;
  const std::vector<PixelRect>& rects = damage.Between(Frame(kBoard), Frame(c.after), kWidth, kHeight);
  for (const Quad& q : c.mustCover) EXPECT_TRUE(Covers(rects, q)) << "misses the quad at " << q.x << "," << q.y;
  EXPECT_LE(Area(rects), c.mostArea);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, FrameChangeTest,
    ::testing::Values(
        ChangeCase{"tray piece moved", With(kBoard, 11, {130, 640, 60, 60, 7}), {{100, 700, 60, 60}, {130, 640, 60, 60}}, 100 * 130},
        ChangeCase{"score changed", With(kBoard, 10, {200, 60, 120, 50, 9}), {{200, 60, 120, 50}}, 124 * 54},
        ChangeCase{"cell faded", With(kBoard, 5, {250, 200, 40, 40, 5, 0.5f}), {{250, 200, 40, 40}}, 44 * 44},
        // A new record in the middle of the list changes only its own place.
        ChangeCase{"pop-up added", Inserted(kBoard, 6, {180, 240, 50, 30, 10}), {{180, 240, 50, 30}}, 54 * 34},
        ChangeCase{"cell cleared", Removed(kBoard, 4), {{200, 200, 40, 40}}, 44 * 44},
        // The same records drawn in another order overlap differently.
        ChangeCase{"overlapping pair reordered", Swapped(kBoard, 0, 1), {{200, 300, 300, 300}}, kWidth * kHeight},
        // Changes far apart are redrawn apart, not as the box around both.
        ChangeCase{"score and tray", With(With(kBoard, 10, {200, 60, 120, 50, 9}), 12, {300, 690, 60, 60, 8}),
                   {{200, 60, 120, 50}, {300, 700, 60, 60}, {300, 690, 60, 60}},
                   124 * 54 + 64 * 74}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (char& ch : name)
        if (ch == ' ' || ch == '-') ch = '_';
      return name;
    });

TEST(FrameDamageTest, AChangedRasterSizeAloneIsAChange) {
  std::vector<float> after = Frame(kBoard);
  after[11 * web::kRecordFloats + 13] = 72;  // the tray piece's raster width
  FrameDamage damage;
  EXPECT_TRUE(Covers(damage.Between(Frame(kBoard), after, kWidth, kHeight), kBoard[11]));
}

TEST(FrameDamageTest, AreasStayOnTheCanvas) {
  FrameDamage damage;
  const auto& rects = damage.Between(Frame(kBoard), Frame(With(kBoard, 12, {390, 790, 60, 60, 8})), kWidth, kHeight);
  ASSERT_FALSE(rects.empty());
  for (const PixelRect& r : rects) {
    EXPECT_GE(r.x0, 0);
    EXPECT_GE(r.y0, 0);
    EXPECT_LE(r.x1, kWidth);
    EXPECT_LE(r.y1, kHeight);
  }
}

TEST(FrameDamageTest, ANewScreenOrABigChangeRedrawsTheWholeCanvas) {
  std::vector<Quad> faded = kBoard;
  for (Quad& q : faded) q.alpha = 0.5f;  // a fade over everything
  std::vector<Quad> other;
  for (int i = 0; i < 300; ++i) other.push_back({float(i % 20) * 20 + 10, float(i / 20) * 50 + 25, 18, 18, 20 + i});
  std::vector<Quad> many = other;
  for (Quad& q : many) q.id += 1000;
  const PixelRect whole{0, 0, kWidth, kHeight};
  FrameDamage damage;
  EXPECT_EQ(damage.Between(Frame(kBoard), Frame(faded), kWidth, kHeight), std::vector<PixelRect>{whole});
  EXPECT_EQ(damage.Between(Frame(other), Frame(many), kWidth, kHeight), std::vector<PixelRect>{whole});
}

// Soundness over random edits: a pixel outside every area is covered by the same records, in the
// same order, in both frames.
TEST(FrameDamageTest, EveryPixelLeftAloneIsDrawnTheSameInBothFrames) {
  std::mt19937 random(7);
  auto uniform = [&random](float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); };
  auto someQuad = [&] { return Quad{uniform(-20, kWidth + 20), uniform(-20, kHeight + 20), uniform(4, 160), uniform(4, 160), int(random() % 5)}; };
  FrameDamage damage;
  for (int trial = 0; trial < 200; ++trial) {
    std::vector<Quad> before;
    for (int i = 0, n = 1 + int(random() % 40); i < n; ++i) before.push_back(someQuad());
    std::vector<Quad> after = before;
    for (int e = 0, edits = int(random() % 6); e < edits && !after.empty(); ++e) {
      const size_t at = random() % after.size();
      switch (random() % 4) {
        case 0: after[at].x += uniform(-30, 30); break;
        case 1: after.insert(after.begin() + static_cast<long>(at), someQuad()); break;
        case 2: after.erase(after.begin() + static_cast<long>(at)); break;
        default: std::swap(after[at], after[random() % after.size()]); break;
      }
    }
    const std::vector<PixelRect>& rects = damage.Between(Frame(before), Frame(after), kWidth, kHeight);
    auto stack = [](const std::vector<Quad>& quads, float x, float y) {
      std::vector<const Quad*> covering;
      for (const Quad& q : quads)
        if (std::abs(x - q.x) <= q.w / 2 && std::abs(y - q.y) <= q.h / 2) covering.push_back(&q);
      return covering;
    };
    for (float y = 0.5f; y < kHeight; y += 7) {
      for (float x = 0.5f; x < kWidth; x += 7) {
        if (InAny(rects, x, y)) continue;
        const auto was = stack(before, x, y), is = stack(after, x, y);
        ASSERT_EQ(was.size(), is.size()) << "trial " << trial << " at " << x << "," << y;
        for (size_t i = 0; i < was.size(); ++i)
          ASSERT_TRUE(was[i]->x == is[i]->x && was[i]->y == is[i]->y && was[i]->w == is[i]->w && was[i]->id == is[i]->id)
              << "trial " << trial << " at " << x << "," << y;
      }
    }
  }
}

}  // namespace
