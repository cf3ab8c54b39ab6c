#include "platform/backend/web/FrameDamage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/backend/web/FrameEncoder.h"

namespace web {

namespace {
// More edits than this between two frames is a new screen rather than a change of one.
constexpr int kMostEdits = 160;
constexpr size_t kMostRects = 12;
// Each area drawn costs a pass over the frame's records and a clear of its own; two areas are
// drawn as one when that covers little more than the two.
constexpr long kMergeSlackShare = 256;  // of the canvas
// A turned quad (a light sweeping the board) marks this many bands along it instead of the box
// around it, which would be mostly untouched.
constexpr int kTurnedBands = 8;
// Past this share of the canvas, one full redraw costs no more than the parts.
constexpr double kWholeCanvasShare = 0.6;

bool SameRecord(const float* a, const float* b) { return std::memcmp(a, b, kRecordFloats * sizeof(float)) == 0; }

PixelRect Union(const PixelRect& a, const PixelRect& b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// The upright box around a record's quad: its centre, widened by the reach of both axes.
Bounds QuadBox(const float* record) {
  const float halfWidth = 0.5f * (std::fabs(record[2]) + std::fabs(record[4]));
  const float halfHeight = 0.5f * (std::fabs(record[3]) + std::fabs(record[5]));
  return {record[6] - halfWidth, record[7] - halfHeight, record[6] + halfWidth, record[7] + halfHeight};
}

bool Masked(const float* record) { return record[0] != static_cast<float>(RecordKind::Mask) && record[12] != 0; }

// The box around the frame's masks, where alone its masked records show.
Bounds MaskBounds(const std::vector<float>& records) {
  Bounds box{INFINITY, INFINITY, -INFINITY, -INFINITY};
  for (size_t at = 0; at < records.size(); at += kRecordFloats) {
    if (records[at] != static_cast<float>(RecordKind::Mask)) continue;
    const Bounds quad = QuadBox(&records[at]);
    box = {std::min(box.x0, quad.x0), std::min(box.y0, quad.y0), std::max(box.x1, quad.x1), std::max(box.y1, quad.y1)};
  }
  return box;
}
}  // namespace

const std::vector<PixelRect>& FrameDamage::Between(const std::vector<float>& before, const std::vector<float>& after,
                                                   int width, int height) {
  rects_.clear();
  width_ = width;
  height_ = height;
  unbounded_ = false;
  if (before.empty() || !MatchRecords(before, after)) {
    WholeCanvas();
    return rects_;
  }
  const size_t beforeCount = before.size() / kRecordFloats, afterCount = after.size() / kRecordFloats;
  const Bounds masksBefore = MaskBounds(before), masksAfter = MaskBounds(after);
  for (size_t i = 0; i < beforeCount; ++i)
    if (!keptBefore_[i]) Mark(&before[i * kRecordFloats], masksBefore);
  for (size_t i = 0; i < afterCount; ++i)
    if (!keptAfter_[i]) Mark(&after[i * kRecordFloats], masksAfter);
  if (unbounded_) WholeCanvas();
  else Merge();
  return rects_;
}

// Myers' shortest edit script, with the furthest reach of every diagonal kept per edit count so
// that the path can be walked back; gives up past kMostEdits.
bool FrameDamage::MatchRecords(const std::vector<float>& before, const std::vector<float>& after) {
  const int n = static_cast<int>(before.size() / kRecordFloats), m = static_cast<int>(after.size() / kRecordFloats);
  const int most = std::min(n + m, kMostEdits);
  const int offset = most + 1;
  furthest_.assign(2 * most + 3, 0);
  keptBefore_.assign(n, 0);
  keptAfter_.assign(m, 0);
  auto same = [&](int x, int y) { return SameRecord(&before[x * kRecordFloats], &after[y * kRecordFloats]); };
  int edits = -1;
  for (int d = 0; d <= most && edits < 0; ++d) {
    if (trace_.size() <= static_cast<size_t>(d)) trace_.emplace_back();
    trace_[d] = furthest_;
    for (int k = -d; k <= d; k += 2) {
      int x = (k == -d || (k != d && furthest_[offset + k - 1] < furthest_[offset + k + 1])) ? furthest_[offset + k + 1]
                                                                                            : furthest_[offset + k - 1] + 1;
      int y = x - k;
      while (x < n && y < m && same(x, y)) ++x, ++y;
      furthest_[offset + k] = x;
      if (x >= n && y >= m) {
        edits = d;
        break;
      }
    }
  }
  if (edits < 0) return false;

  // Walk back from the end: the diagonal runs are the records both frames keep.
  int x = n, y = m;
  for (int d = edits; d > 0; --d) {
    const std::vector<int>& reach = trace_[d];
    const int k = x - y;
    const int previousK = (k == -d || (k != d && reach[offset + k - 1] < reach[offset + k + 1])) ? k + 1 : k - 1;
    const int previousX = reach[offset + previousK], previousY = previousX - previousK;
    while (x > previousX && y > previousY) keptBefore_[--x] = keptAfter_[--y] = 1;
    x = previousX;
    y = previousY;
  }
  while (x > 0 && y > 0) keptBefore_[--x] = keptAfter_[--y] = 1;
  return true;
}

void FrameDamage::Mark(const float* record, const Bounds& masks) {
  const float a = record[2], b = record[3], c = record[4], d = record[5], tx = record[6], ty = record[7];
  const Bounds box = QuadBox(record);
  if (!std::isfinite(box.x0 + box.y0 + box.x1 + box.y1)) {
    unbounded_ = true;
    return;
  }
  // A masked record shows inside its frame's masks only.
  const Bounds clip = Masked(record) ? masks : Bounds{-INFINITY, -INFINITY, INFINITY, INFINITY};
  const bool turned = std::fabs(b) > 1e-3f * std::fabs(a) + 1e-3f || std::fabs(c) > 1e-3f * std::fabs(d) + 1e-3f;
  if (!turned) {
    MarkBox(box, clip);
    return;
  }
  // Each band spans the quad's x range over its rows: on a convex shape that range is reached
  // on the band's edges or at the corners between them.
  const float corners[4][2] = {{-0.5f * a - 0.5f * c + tx, -0.5f * b - 0.5f * d + ty},
                               {0.5f * a - 0.5f * c + tx, 0.5f * b - 0.5f * d + ty},
                               {0.5f * a + 0.5f * c + tx, 0.5f * b + 0.5f * d + ty},
                               {-0.5f * a + 0.5f * c + tx, -0.5f * b + 0.5f * d + ty}};
  const float bandHeight = (box.y1 - box.y0) / kTurnedBands;
  for (int band = 0; band < kTurnedBands; ++band) {
    const float y0 = box.y0 + band * bandHeight, y1 = band + 1 == kTurnedBands ? box.y1 : y0 + bandHeight;
    float left = INFINITY, right = -INFINITY;
    for (int i = 0; i < 4; ++i) {
      const float* p = corners[i];
      const float* q = corners[(i + 1) % 4];
      if (p[1] >= y0 && p[1] <= y1) left = std::min(left, p[0]), right = std::max(right, p[0]);
      for (float y : {y0, y1}) {
        if ((p[1] - y) * (q[1] - y) > 0 || p[1] == q[1]) continue;
        const float x = p[0] + (y - p[1]) / (q[1] - p[1]) * (q[0] - p[0]);
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
    if (left <= right) MarkBox({left, y0, right, y1}, clip);
  }
}

void FrameDamage::MarkBox(const Bounds& box, const Bounds& clip) {
  const float x0 = std::max(box.x0, clip.x0), y0 = std::max(box.y0, clip.y0);
  const float x1 = std::min(box.x1, clip.x1), y1 = std::min(box.y1, clip.y1);
  if (!(x1 > x0 && y1 > y0)) return;
  // A pixel more on each side: a quad's edge pixels are blended with what lies under them.
  auto clampX = [this](float v) { return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(width_))); };
  auto clampY = [this](float v) { return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(height_))); };
  const PixelRect rect{clampX(std::floor(x0) - 1), clampY(std::floor(y0) - 1), clampX(std::ceil(x1) + 1),
                       clampY(std::ceil(y1) + 1)};
  if (rect.x1 > rect.x0 && rect.y1 > rect.y0) rects_.push_back(rect);
}

void FrameDamage::Merge() {
  const long canvas = static_cast<long>(width_) * height_;
  const long slack = canvas / kMergeSlackShare;
  std::vector<PixelRect> merged;
  for (PixelRect rect : rects_) {
    // Folding one in can make the result worth folding into another.
    for (bool folded = true; folded;) {
      folded = false;
      for (auto it = merged.begin(); it != merged.end(); ++it) {
        if (Union(*it, rect).Area() <= it->Area() + rect.Area() + slack) {
          rect = Union(*it, rect);
          merged.erase(it);
          folded = true;
          break;
        }
      }
    }
    merged.push_back(rect);
  }
  while (merged.size() > kMostRects) {
    size_t bestI = 0, bestJ = 1;
    long bestGrowth = -1;
    for (size_t i = 0; i < merged.size(); ++i)
      for (size_t j = i + 1; j < merged.size(); ++j) {
        const long growth = Union(merged[i], merged[j]).Area() - merged[i].Area() - merged[j].Area();
        if (bestGrowth < 0 || growth < bestGrowth) bestGrowth = growth, bestI = i, bestJ = j;
      }
    merged[bestI] = Union(merged[bestI], merged[bestJ]);
    merged.erase(merged.begin() + static_cast<long>(bestJ));
  }
  long area = 0;
  for (const PixelRect& rect : merged) area += rect.Area();
  rects_ = std::move(merged);
  if (static_cast<double>(area) > kWholeCanvasShare * static_cast<double>(canvas)) WholeCanvas();
}

void FrameDamage::WholeCanvas() { rects_.assign(1, PixelRect{0, 0, width_, height_}); }

}  // namespace web
