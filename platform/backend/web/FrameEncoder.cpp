#include "platform/backend/web/FrameEncoder.h"

#include "platform/backend/raster/RasterBuckets.h"

extern "C" {
void vantor_register_sprite(int id, const char* path);
void vantor_preload_sprite(int id);
void vantor_register_text(int id, const char* font, int linePixels, int align, const char* text, float* sizeInLines);
void vantor_release_text(int id);
}

namespace web {

namespace {
// About five seconds at 60 frames a second, as on the desktop.
constexpr long kKeepUnusedFrames = 300;
// A sprite narrower or lower than a pixel shows nothing worth a raster.
constexpr float kSmallestDrawnPixels = 1;
// A text size must hold this many frames before it is rasterised while another stands in.
constexpr long kTextHoldFrames = 10;
// A stand-in is drawn up to this much larger than it was rasterised.
constexpr float kSharpEnough = 1.5f;

float AxisLength(const engine::Affine2D& m, engine::Vector2 axis) { return m.ApplyVector(axis).Length(); }
}  // namespace

const std::vector<float>& FrameEncoder::Encode(const engine::DrawList& list) {
  ++frame_;
  records_.clear();
  // Engine pixels count y up from the bottom, the canvas's down from the top.
  const engine::Affine2D flip{1, 0, 0, -1, 0, static_cast<float>(list.screenHeight)};
  const engine::Affine2D worldToPixels = flip * list.worldToScreen;
  for (const engine::DrawCommand& command : list.commands) {
    const engine::Affine2D quad = (command.space == engine::DrawSpace::World ? worldToPixels : flip) * command.transform;
    const bool masked = command.mask == engine::MaskInteraction::VisibleInsideMask;
    if (command.kind == engine::DrawKind::Mask) {
      Add(RecordKind::Mask, 0, quad, command.color, false, 0, 0);
    } else if (command.kind == engine::DrawKind::Text) {
      const float linePixels = command.fontSize * AxisLength(quad, {0, 1});
      if (linePixels < 1 || command.text.empty()) continue;
      const TextBlock* block = Text(command, raster::TextBucket(linePixels));
      // The block is anchored at its vertical centre and at its left, centre or right edge.
      const float width = block->widthInLines * command.fontSize, height = block->heightInLines * command.fontSize;
      const float centreX = command.align == engine::TextAlign::Left    ? width / 2
                            : command.align == engine::TextAlign::Right ? -width / 2
                                                                        : 0;
      Add(RecordKind::Text, block->id, quad * engine::Affine2D{width, 0, 0, height, centreX, 0}, command.color, masked, 0, 0);
    } else if (command.sprite == nullptr || command.sprite->path.empty()) {
      Add(RecordKind::Solid, 0, quad, command.color, masked, 0, 0);
    } else {
      const float width = AxisLength(quad, {1, 0}), height = AxisLength(quad, {0, 1});
      const bool shows = width >= kSmallestDrawnPixels && height >= kSmallestDrawnPixels;
      const int id = SpriteId(*command.sprite, shows);
      if (!shows) continue;
      Add(RecordKind::Sprite, id, quad, command.color, masked, raster::RasterBucket(width), raster::RasterBucket(height));
    }
  }
  ReleaseUnusedTexts();
  return records_;
}

void FrameEncoder::Add(RecordKind kind, int id, const engine::Affine2D& quad, engine::Color color, bool masked,
                       int rasterWidth, int rasterHeight) {
  // What cannot be seen is left out, so that it does not count as a change of the frame either.
  if (kind != RecordKind::Mask && color.a <= 0) return;
  records_.insert(records_.end(), {static_cast<float>(kind), static_cast<float>(id), quad.a, quad.b, quad.c, quad.d,
                                   quad.tx, quad.ty, color.r, color.g, color.b, color.a, masked ? 1.0f : 0.0f,
                                   static_cast<float>(rasterWidth), static_cast<float>(rasterHeight), 0});
}

int FrameEncoder::SpriteId(const engine::Sprite& sprite, bool shows) {
  auto [found, added] = spriteIds_.emplace(&sprite, nextId_);
  if (added) {
    ++nextId_;
    vantor_register_sprite(found->second, sprite.path.c_str());
    // One too small to see yet (waiting to scale in) has its art loaded ahead.
    if (!shows) vantor_preload_sprite(found->second);
  }
  return found->second;
}

const FrameEncoder::TextBlock* FrameEncoder::Text(const engine::DrawCommand& command, int linePixels) {
  TextSizes& sizes = texts_[TextKey{command.font, static_cast<int>(command.align), command.text}];
  TextBlock& block = sizes[linePixels];
  if (block.lastUsed < frame_ - 1) block.wantedSince = frame_;
  block.lastUsed = frame_;
  if (block.id == 0) {
    // A stand-in far smaller than wanted would show blurred; one near enough serves while the
    // size keeps moving.
    TextSizes::value_type* standIn = StandIn(sizes, linePixels);
    if (standIn != nullptr && frame_ - block.wantedSince < kTextHoldFrames &&
        static_cast<float>(standIn->first) * kSharpEnough >= static_cast<float>(linePixels)) {
      standIn->second.lastUsed = frame_;
      return &standIn->second;
    }
    block.id = nextId_++;
    float size[2] = {0, 0};
    vantor_register_text(block.id, command.font.c_str(), linePixels, static_cast<int>(command.align), command.text.c_str(), size);
    block.widthInLines = size[0];
    block.heightInLines = size[1];
  }
  return &block;
}

// The rasterised size closest to linePixels: the smallest above it, else the largest below.
FrameEncoder::TextSizes::value_type* FrameEncoder::StandIn(TextSizes& sizes, int linePixels) {
  TextSizes::value_type* below = nullptr;
  for (TextSizes::value_type& size : sizes) {
    if (size.second.id == 0) continue;
    if (size.first >= linePixels) return &size;
    below = &size;
  }
  return below;
}

void FrameEncoder::ReleaseUnusedTexts() {
  if (frame_ % 60 != 0) return;
  for (auto it = texts_.begin(); it != texts_.end();) {
    TextSizes& sizes = it->second;
    for (auto size = sizes.begin(); size != sizes.end();) {
      if (frame_ - size->second.lastUsed > kKeepUnusedFrames) {
        if (size->second.id != 0) vantor_release_text(size->second.id);
        size = sizes.erase(size);
      } else {
        ++size;
      }
    }
    it = sizes.empty() ? texts_.erase(it) : std::next(it);
  }
}

}  // namespace web
