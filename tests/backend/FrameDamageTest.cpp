// The browser redraws only where a frame differs from the last one, so a change the damage
// misses leaves stale pixels on the phone's screen until something else redraws them.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/backend/web/FrameDamage.h"
#include "platform/backend/web/FrameEncoder.h"

namespace {

using web::FrameDamage;
using web::PixelRect;

constexpr int kWidth = 400, kHeight = 800;

// One quad centred at (x, y), turned by `turn` radians, as the encoder records it: a sprite,
// shown only inside the frame's masks if `masked`, or a mask.
struct Quad {
  float x, y, w, h;
  int id = 1;
  float alpha = 1;
  float turn = 0;
  bool masked = false, mask = false;

  float a() const { return w * std::cos(turn); }
  float b() const { return w * std::sin(turn); }
  float c() const { return -h * std::sin(turn); }
  float d() const { return h * std::cos(turn); }
  bool Covers(float px, float py) const {
    // Back to the unit square: the quad's axes are orthogonal, of lengths w and h.
    const float dx = px - x, dy = py - y;
    const float u = (dx * a() + dy * b()) / (w * w), v = (dx * c() + dy * d()) / (h * h);
    return std::abs(u) <= 0.5f && std::abs(v) <= 0.5f;
  }
};

std::vector<float> Frame(const std::vector<Quad>& quads) {
  std::vector<float> records;
  for (const Quad& q : quads)
    records.insert(records.end(), {q.mask ? 3.0f : 1.0f, static_cast<float>(q.id), q.a(), q.b(), q.c(), q.d(), q.x, q.y, 1,
                                   1, 1, q.alpha, q.masked ? 1.0f : 0.0f, 64, 64, 0});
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
// same order, in both frames (a masked one only where a mask of its frame is too).
TEST(FrameDamageTest, EveryPixelLeftAloneIsDrawnTheSameInBothFrames) {
  std::mt19937 random(7);
  auto uniform = [&random](float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); };
  auto someQuad = [&] {
    Quad q{uniform(-20, kWidth + 20), uniform(-20, kHeight + 20), uniform(4, 160), uniform(4, 160), int(random() % 5)};
    if (random() % 3 == 0) q.turn = uniform(-1.5f, 1.5f);
    q.masked = random() % 4 == 0;
    q.mask = !q.masked && random() % 8 == 0;
    return q;
  };
  FrameDamage damage;
  for (int trial = 0; trial < 200; ++trial) {
    std::vector<Quad> before;
    for (int i = 0, n = 1 + int(random() % 40); i < n; ++i) before.push_back(someQuad());
    std::vector<Quad> after = before;
    for (int e = 0, edits = int(random() % 6); e < edits && !after.empty(); ++e) {
      const size_t at = random() % after.size();
      switch (random() % 5) {
        case 0: after[at].x += uniform(-30, 30); break;
        case 1: after.insert(after.begin() + static_cast<long>(at), someQuad()); break;
        case 2: after.erase(after.begin() + static_cast<long>(at)); break;
        case 3: after[at].turn += uniform(-0.3f, 0.3f); break;
        default: std::swap(after[at], after[random() % after.size()]); break;
      }
    }
    const std::vector<PixelRect>& rects = damage.Between(Frame(before), Frame(after), kWidth, kHeight);
    auto stack = [](const std::vector<Quad>& quads, float x, float y) {
      bool inMask = false;
      for (const Quad& q : quads) inMask = inMask || (q.mask && q.Covers(x, y));
      std::vector<const Quad*> shown;
      for (const Quad& q : quads)
        if (!q.mask && q.Covers(x, y) && (!q.masked || inMask)) shown.push_back(&q);
      return shown;
    };
    for (float y = 0.5f; y < kHeight; y += 7) {
      for (float x = 0.5f; x < kWidth; x += 7) {
        if (InAny(rects, x, y)) continue;
        const auto was = stack(before, x, y), is = stack(after, x, y);
        ASSERT_EQ(was.size(), is.size()) << "trial " << trial << " at " << x << "," << y;
        for (size_t i = 0; i < was.size(); ++i)
          ASSERT_TRUE(was[i]->x == is[i]->x && was[i]->y == is[i]->y && was[i]->w == is[i]->w && was[i]->id == is[i]->id &&
                      was[i]->turn == is[i]->turn)
              << "trial " << trial << " at " << x << "," << y;
      }
    }
  }
}

// A light sweeping the board turned, inside the board's mask, redraws a band along its path
// within the board, not the box around it nor what lies outside the board.
TEST(FrameDamageTest, ATurnedMaskedSweepRedrawsAlongItselfInsideTheMask) {
  const Quad board{200, 300, 300, 300, 0, 1, 0, false, true};
  const Quad sweep{150, 300, 40, 500, 9, 0.85f, 0.5f, true};
  Quad moved = sweep;
  moved.x += 8;
  FrameDamage damage;
  const auto& rects = damage.Between(Frame({board, sweep}), Frame({board, moved}), kWidth, kHeight);
  for (const PixelRect& r : rects) {
    EXPECT_GE(r.y0, 150 - 1);
    EXPECT_LE(r.y1, 450 + 1);
  }
  EXPECT_LT(Area(rects), 300 * 300 / 2) << "more than half the board";
}

}  // namespace
