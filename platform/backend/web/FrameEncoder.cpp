#include "platform/backend/web/FrameEncoder.h"

#include <algorithm>
#include <compare>
#include <set>

#include "platform/backend/raster/RasterBuckets.h"

extern "C" {
void vantor_register_sprite(int id, const char* path);
void vantor_load_art_after_frame(int id);
void vantor_preload_sprite(int id, int rasterWidth, int rasterHeight);
void vantor_preload_text(int id, const char* font, int linePixels, int align, const char* text);
void vantor_preload_kept_until_used();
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
// Art prepared ahead is rasterised only up to this share of the canvas (see Preload).
constexpr long kLargestPreparedShare = 8;
// A stand-in is drawn up to this much larger than it was rasterised.
constexpr float kSharpEnough = 1.5f;

float AxisLength(const engine::Affine2D& m, engine::Vector2 axis) { return m.ApplyVector(axis).Length(); }
}  // namespace

template <class Visit>
void FrameEncoder::ForEachQuad(const engine::DrawList& list, Visit visit) {
  // Engine pixels count y up from the bottom, the canvas's down from the top.
  const engine::Affine2D flip{1, 0, 0, -1, 0, static_cast<float>(list.screenHeight)};
  const engine::Affine2D worldToPixels = flip * list.worldToScreen;
  const float worldUnitPixels = AxisLength(worldToPixels, {0, 1});
  for (const engine::DrawCommand& command : list.commands) {
    const bool world = command.space == engine::DrawSpace::World;
    visit(command, (world ? worldToPixels : flip) * command.transform, world ? worldUnitPixels : 0);
  }
}

float FrameEncoder::LinePixels(const engine::DrawCommand& command, const engine::Affine2D& quad) {
  return command.fontSize * AxisLength(quad, {0, 1});
}

FrameEncoder::TextKey FrameEncoder::KeyOf(const engine::DrawCommand& command) {
  return TextKey{command.font, static_cast<int>(command.align), command.text};
}

const std::vector<float>& FrameEncoder::Encode(const engine::DrawList& list) {
  ++frame_;
  records_.clear();
  ForEachQuad(list, [this](const engine::DrawCommand& command, const engine::Affine2D& quad, float worldUnitPixels) {
    const bool masked = command.mask == engine::MaskInteraction::VisibleInsideMask;
    if (command.kind == engine::DrawKind::Mask) {
      Add(RecordKind::Mask, 0, quad, command.color, false, 0, 0);
    } else if (command.kind == engine::DrawKind::Text) {
      const float linePixels = LinePixels(command, quad);
      if (linePixels < 1 || command.text.empty()) return;
      const int ownLinePixels = raster::TextBucket(command.fontSize * worldUnitPixels);
      const TextBlock* block = Text(command, raster::TextBucket(linePixels), ownLinePixels);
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
      if (!shows) return;
      Add(RecordKind::Sprite, id, quad, command.color, masked, raster::RasterBucket(width), raster::RasterBucket(height));
    }
  });
  ReleaseUnusedTexts();
  return records_;
}

void FrameEncoder::Preload(const engine::DrawList& list) {
  vantor_preload_kept_until_used();
  for (auto& [key, sizes] : texts_)
    for (auto& [linePixels, block] : sizes) block.kept = false;
  struct SpriteJob {
    int id, width, height;
    auto operator<=>(const SpriteJob&) const = default;
  };
  std::set<SpriteJob> sprites;
  // Art larger than this share of the canvas (a panel's plate) only has its file loaded: kept
  // ahead at every size a scene draws it, it would hold several screens' worth of memory.
  const long largestPrepared = static_cast<long>(list.screenWidth) * list.screenHeight / kLargestPreparedShare;
  ForEachQuad(list, [this, &sprites, largestPrepared](const engine::DrawCommand& command, const engine::Affine2D& quad, float) {
    if (command.kind == engine::DrawKind::Text) {
      const float linePixels = LinePixels(command, quad);
      if (linePixels < 1 || command.text.empty()) return;
      TextBlock& block = texts_[KeyOf(command)][raster::TextBucket(linePixels)];
      block.kept = true;
      if (block.id != 0) return;
      block.id = nextId_++;
      block.lastUsed = block.wantedSince = frame_;
      vantor_preload_text(block.id, command.font.c_str(), raster::TextBucket(linePixels), static_cast<int>(command.align),
                          command.text.c_str());
    } else if (command.kind == engine::DrawKind::Sprite && command.sprite != nullptr && !command.sprite->path.empty()) {
      const float width = AxisLength(quad, {1, 0}), height = AxisLength(quad, {0, 1});
      if (width < kSmallestDrawnPixels || height < kSmallestDrawnPixels) return;
      // Registered as shown: its art loads with its job, while the page idles.
      const int rasterWidth = raster::RasterBucket(width), rasterHeight = raster::RasterBucket(height);
      const bool prepared = static_cast<long>(rasterWidth) * rasterHeight <= largestPrepared;
      sprites.insert({SpriteId(*command.sprite, true), prepared ? rasterWidth : 0, prepared ? rasterHeight : 0});
    }
  });
  // Smaller art first: it is quicker to make, so more of it is ready by the time the idle
  // moments are over; the panels' large plates come last.
  std::vector<SpriteJob> jobs(sprites.begin(), sprites.end());
  std::stable_sort(jobs.begin(), jobs.end(), [](const SpriteJob& a, const SpriteJob& b) {
    return static_cast<long>(a.width) * a.height < static_cast<long>(b.width) * b.height;
  });
  for (const SpriteJob& job : jobs) vantor_preload_sprite(job.id, job.width, job.height);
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
    if (!shows) vantor_load_art_after_frame(found->second);
  }
  return found->second;
}

const FrameEncoder::TextBlock* FrameEncoder::Text(const engine::DrawCommand& command, int linePixels, int ownLinePixels) {
  TextSizes& sizes = texts_[KeyOf(command)];
  TextBlock& block = sizes[linePixels];
  Use(block);
  if (block.id != 0 && !block.sizeKnown) Register(block, command, linePixels);
  if (block.id == 0) {
    // A stand-in far smaller than wanted would show blurred; one near enough serves while the
    // size keeps moving.
    TextSizes::value_type* standIn = StandIn(sizes, linePixels);
    if (standIn != nullptr && frame_ - block.wantedSince < kTextHoldFrames &&
        static_cast<float>(standIn->first) * kSharpEnough >= static_cast<float>(linePixels)) {
      standIn->second.lastUsed = frame_;
      if (!standIn->second.sizeKnown) Register(standIn->second, command, standIn->first);
      return &standIn->second;
    }
    // A world text shrunk below its own size (growing in, bouncing) is drawn from a raster at its
    // own size, which then serves every step up to it, until a smaller size holds.
    if (ownLinePixels > linePixels && frame_ - block.wantedSince < kTextHoldFrames) {
      TextBlock& own = sizes[ownLinePixels];
      Use(own);
      if (own.id == 0) own.id = nextId_++;
      if (!own.sizeKnown) Register(own, command, ownLinePixels);
      return &own;
    }
    block.id = nextId_++;
    Register(block, command, linePixels);
  }
  return &block;
}

// Drawn this frame; a block missing from the last frame is wanted anew.
void FrameEncoder::Use(TextBlock& block) {
  if (block.lastUsed < frame_ - 1) block.wantedSince = frame_;
  block.lastUsed = frame_;
}

// Rasterised now unless the page has prepared it already; its size either way.
void FrameEncoder::Register(TextBlock& block, const engine::DrawCommand& command, int linePixels) {
  float size[2] = {0, 0};
  vantor_register_text(block.id, command.font.c_str(), linePixels, static_cast<int>(command.align), command.text.c_str(), size);
  block.widthInLines = size[0];
  block.heightInLines = size[1];
  block.sizeKnown = true;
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
      if (!size->second.kept && frame_ - size->second.lastUsed > kKeepUnusedFrames) {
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
