#pragma once
// Turns the engine's draw list into the flat records the page's WebGL code draws: one record
// of 16 floats per command, its quad already mapped to canvas pixels (origin top left, y down)
// and its raster size chosen, so that the page only batches quads. Sprites and texts are
// registered with the page the first time they are drawn; a sprite smaller than a pixel (one
// waiting to scale in) gets no record, only its art loaded ahead. Texts unused for a while
// are released again, since a changing score makes a new one per value. A text whose size is
// moving (a scale tween) is drawn from a raster of it at a near size until the size holds,
// a world text growing in from one at its own size. What a scene may draw later is handed to the page to prepare while it idles (Preload).

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/engine/Rendering.h"

namespace web {

// What a record's first float says it draws.
enum class RecordKind { Solid = 0, Sprite = 1, Text = 2, Mask = 3 };

inline constexpr int kRecordFloats = 16;

class FrameEncoder {
 public:
  // The records of one frame (the engine's screen is the canvas in device pixels).
  const std::vector<float>& Encode(const engine::DrawList& list);
  int recordCount() const { return static_cast<int>(records_.size() / kRecordFloats); }
  // Has the page load and rasterise, while it idles, the art of what may be drawn later (see
  // engine::BuildShowableDrawList) at the raster sizes it would be drawn at, and keep it until
  // the next call; what an earlier call asked for then goes once unused, as anything drawn.
  void Preload(const engine::DrawList& list);

 private:
  struct TextBlock {
    int id = 0;  // 0 while only wanted: not rasterised yet
    float widthInLines = 0, heightInLines = 0;
    long wantedSince = 0, lastUsed = 0;
    bool sizeKnown = false;  // false while the page prepares it ahead
    bool kept = false;       // asked for ahead: kept unused until the next Preload
  };
  // One string in one font and alignment, by raster line height.
  using TextKey = std::tuple<std::string, int, std::string>;
  using TextSizes = std::map<int, TextBlock>;

  // Calls visit(command, quad in canvas pixels, canvas pixels to a world unit or 0 on the
  // screen) for each command of a list.
  template <class Visit>
  static void ForEachQuad(const engine::DrawList& list, Visit visit);
  void Add(RecordKind kind, int id, const engine::Affine2D& quad, engine::Color color, bool masked, int rasterWidth,
           int rasterHeight);
  int SpriteId(const engine::Sprite& sprite, bool shows);
  // The block to draw a text from; ownLinePixels is a world text's size at its own scale (0 on the screen).
  const TextBlock* Text(const engine::DrawCommand& command, int linePixels, int ownLinePixels);
  void Use(TextBlock& block);
  void Register(TextBlock& block, const engine::DrawCommand& command, int linePixels);
  static TextKey KeyOf(const engine::DrawCommand& command);
  static float LinePixels(const engine::DrawCommand& command, const engine::Affine2D& quad);
  static TextSizes::value_type* StandIn(TextSizes& sizes, int linePixels);
  void ReleaseUnusedTexts();

  std::vector<float> records_;
  std::map<const engine::Sprite*, int> spriteIds_;
  std::map<TextKey, TextSizes> texts_;
  int nextId_ = 1;
  long frame_ = 0;
};

}  // namespace web
