#pragma once
// Where a frame differs from the one before it on the canvas, so that only those areas are
// drawn again: a phone fills a canvas of several million pixels slowly, and a dragged piece or a
// counting score changes a small part of it.
//
// The two frames' records (as the FrameEncoder lays them out) are matched in order by their
// longest common subsequence; every record left over, in either frame, marks where it draws as
// changed: its quad's box (a few bands along a turned quad), within its frame's masks when it is
// masked. A pixel outside every changed area is covered by the same records, in the same order,
// in both frames, so it comes out the same. When too many records changed, the whole canvas is.

#include <vector>

namespace web {

// A rectangle of canvas pixels (origin top left, y down), x0 <= x < x1, y0 <= y < y1.
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  long Area() const { return static_cast<long>(x1 - x0) * (y1 - y0); }
  bool operator==(const PixelRect&) const = default;
};

// A box in canvas pixels, not yet rounded.
struct Bounds {
  float x0, y0, x1, y1;
};

class FrameDamage {
 public:
  // The areas to draw again, a few at most, none when nothing changed; the whole
  // canvas when the frames cannot be compared (a first frame, another canvas size) or when
  // redrawing the parts would cost about as much.
  const std::vector<PixelRect>& Between(const std::vector<float>& before, const std::vector<float>& after, int width,
                                        int height);

 private:
  bool MatchRecords(const std::vector<float>& before, const std::vector<float>& after);
  // Marks where a changed record draws, within the box around its frame's masks if it is masked.
  void Mark(const float* record, const Bounds& masks);
  void MarkBox(const Bounds& box, const Bounds& clip);
  void Merge();
  void WholeCanvas();

  int width_ = 0, height_ = 0;
  bool unbounded_ = false;  // a changed record with no finite bounds
  std::vector<PixelRect> rects_;
  // Scratch of the matching, kept between frames.
  std::vector<int> furthest_;
  std::vector<std::vector<int>> trace_;
  std::vector<char> keptBefore_, keptAfter_;
};

}  // namespace web
