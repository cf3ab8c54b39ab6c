#include "platform/backend/raster/DrawListRasterizer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/backend/raster/MaskRegions.h"
#include "platform/backend/raster/RasterBuckets.h"

namespace raster {

namespace {
// About five seconds at 60 frames a second: long enough that a pop-up shown every few seconds
// keeps its raster, short enough that the steps of a scale tween are released soon.
constexpr long kKeepUnusedFrames = 300;

Uint8 Channel(float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255)); }

SDL_Color ToSdl(engine::Color color) { return {Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)}; }

float AxisLength(const engine::Affine2D& m, engine::Vector2 axis) { return m.ApplyVector(axis).Length(); }

// Pixel edges whose centres lie inside [low, high).
int PixelEdge(float value) { return static_cast<int>(std::floor(value + 0.5f)); }
}  // namespace

DrawListRasterizer::DrawListRasterizer(SDL_Renderer* renderer, const std::string& fontsFolder, bool live)
    : renderer_(renderer), fonts_(fontsFolder), sprites_(renderer, live), texts_(renderer, fonts_, live) {
  PrepareSolidQuads();
}

// GL drivers build the code for a kind of draw the first time they meet it; one that runs on
// the processor spends several milliseconds of the main thread on it. Textured quads meet it in
// the first frame, but the first solid one often comes mid-game (a fade to black) and would
// stall that frame. One invisible solid quad moves that work to the start, where the first
// frame is slow anyway.
void DrawListRasterizer::PrepareSolidQuads() {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  const SDL_Color clear{0, 0, 0, 0};
  const SDL_Vertex vertices[3] = {{{0, 0}, clear, {0, 0}}, {{1, 0}, clear, {0, 0}}, {{0, 1}, clear, {0, 0}}};
  SDL_RenderGeometry(renderer_, nullptr, vertices, 3, nullptr, 0);
  SDL_RenderFlush(renderer_);
}

DrawListRasterizer::~DrawListRasterizer() {
  if (blank_) SDL_DestroyTexture(blank_);
}

// The fixed-function GL renderer remembers whether texturing is on, and after the window
// changes size that memory can disagree with GL itself, so every textured quad came out as a
// solid one. Two empty triangles, one textured and one not, bring both back in step from any
// state before the frame's first quad.
void DrawListRasterizer::ResyncTexturing() {
  if (!blank_) blank_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
  static constexpr int kIndices[3] = {0, 1, 2};
  const SDL_Vertex empty[3] = {};
  if (blank_) SDL_RenderGeometry(renderer_, blank_, empty, 3, kIndices, 3);
  SDL_RenderGeometry(renderer_, nullptr, empty, 3, kIndices, 3);
}

void DrawListRasterizer::ClearCaches() {
  sprites_.Clear();
  texts_.Clear();
}

void DrawListRasterizer::Render(const engine::DrawList& list, bool complete) {
  ++frame_;
  complete_ = complete;
  // A complete frame waits here for what earlier frames asked for, and below for what it
  // asks for itself.
  sprites_.TakeFinished(frame_, complete);
  texts_.TakeFinished(frame_, complete);
  SDL_RenderGetScale(renderer_, &renderScaleX_, &renderScaleY_);
  if (renderScaleX_ <= 0 || renderScaleY_ <= 0) renderScaleX_ = renderScaleY_ = 1;
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_Color clear = ToSdl(list.clearColor);
  SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
  SDL_RenderClear(renderer_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  ResyncTexturing();

  // Engine pixels count y up from the bottom, SDL's down from the top.
  const engine::Affine2D flip{1, 0, 0, -1, 0, static_cast<float>(list.screenHeight)};
  const engine::Affine2D worldToPixels = flip * list.worldToScreen;
  std::optional<std::vector<SDL_Rect>> maskClips;

  for (const engine::DrawCommand& command : list.commands) {
    if (command.kind == engine::DrawKind::Mask) continue;
    const engine::Affine2D& toPixels = command.space == engine::DrawSpace::World ? worldToPixels : flip;
    if (command.mask != engine::MaskInteraction::VisibleInsideMask) {
      DrawCommand(command, toPixels);
      continue;
    }
    if (!maskClips) maskClips = MaskClips(list, flip);
    for (const SDL_Rect& clip : *maskClips) {
      SDL_RenderSetClipRect(renderer_, &clip);
      DrawCommand(command, toPixels);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
  }

  sprites_.Evict(frame_, kKeepUnusedFrames);
  texts_.Evict(frame_, kKeepUnusedFrames);
}

std::vector<SDL_Rect> DrawListRasterizer::MaskClips(const engine::DrawList& list, const engine::Affine2D& flip) const {
  std::vector<SDL_Rect> bounds;
  for (const engine::DrawCommand& command : list.commands) {
    if (command.kind != engine::DrawKind::Mask) continue;
    engine::Affine2D toPixels =
        (command.space == engine::DrawSpace::World ? flip * list.worldToScreen : flip) * command.transform;
    float left = INFINITY, right = -INFINITY, top = INFINITY, bottom = -INFINITY;
    for (engine::Vector2 corner : {engine::Vector2{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}) {
      engine::Vector2 p = toPixels.Apply(corner);
      left = std::min(left, p.x);
      right = std::max(right, p.x);
      top = std::min(top, p.y);
      bottom = std::max(bottom, p.y);
    }
    // Clip rects live in the renderer's logical pixels, like the draw list.
    int x0 = PixelEdge(left), x1 = PixelEdge(right), y0 = PixelEdge(top), y1 = PixelEdge(bottom);
    bounds.push_back(SDL_Rect{x0, y0, x1 - x0, y1 - y0});
  }
  return DisjointUnion(bounds);
}

void DrawListRasterizer::DrawCommand(const engine::DrawCommand& command, const engine::Affine2D& toPixels) {
  if (command.kind == engine::DrawKind::Text)
    DrawText(command, toPixels);
  else
    DrawSprite(command, toPixels);
}

void DrawListRasterizer::DrawSprite(const engine::DrawCommand& command, const engine::Affine2D& toPixels) {
  engine::Affine2D quad = toPixels * command.transform;
  SDL_Texture* texture = nullptr;
  if (command.sprite) {
    engine::Vector2 drawnPixels{AxisLength(quad, {1, 0}) * renderScaleX_, AxisLength(quad, {0, 1}) * renderScaleY_};
    SpriteTextureCache::Raster raster = sprites_.Get(*command.sprite, drawnPixels, frame_);
    if (raster.pending && complete_) {
      sprites_.TakeFinished(frame_, true);
      raster = sprites_.Get(*command.sprite, drawnPixels, frame_);
    }
    if (raster.pending && !raster.texture) return;
    texture = raster.texture;
  }
  DrawQuad(quad, texture, command.color);
}

void DrawListRasterizer::DrawText(const engine::DrawCommand& command, const engine::Affine2D& toPixels) {
  engine::Affine2D anchor = toPixels * command.transform;
  float lineHeightPixels = command.fontSize * AxisLength(anchor, {0, 1}) * renderScaleY_;
  if (lineHeightPixels < 1) return;
  const int lineHeight = TextBucket(lineHeightPixels);
  TextTexture text = texts_.Get(command.font, lineHeight, command.align, command.text, frame_);
  if (complete_ && texts_.pending()) {
    texts_.TakeFinished(frame_, true);
    text = texts_.Get(command.font, lineHeight, command.align, command.text, frame_);
  }
  if (!text.texture) return;
  // The block is anchored at its vertical centre and at its left, centre or right edge.
  float width = text.widthInLines * command.fontSize, height = text.heightInLines * command.fontSize;
  float centreX = command.align == engine::TextAlign::Left    ? width / 2
                  : command.align == engine::TextAlign::Right ? -width / 2
                                                              : 0;
  DrawQuad(anchor * engine::Affine2D{width, 0, 0, height, centreX, 0}, text.texture, command.color);
}

void DrawListRasterizer::DrawQuad(const engine::Affine2D& quadToPixels, SDL_Texture* texture, engine::Color color) {
  SDL_Color tint = ToSdl(color);
  if (tint.a == 0) return;
  // Local y is up, so the quad's top edge (y = +0.5) takes the texture's first row.
  static constexpr float kCorners[4][4] = {{-0.5f, -0.5f, 0, 1}, {0.5f, -0.5f, 1, 1}, {0.5f, 0.5f, 1, 0}, {-0.5f, 0.5f, 0, 0}};
  SDL_Vertex vertices[4];
  for (int i = 0; i < 4; ++i) {
    engine::Vector2 p = quadToPixels.Apply({kCorners[i][0], kCorners[i][1]});
    vertices[i] = SDL_Vertex{SDL_FPoint{p.x, p.y}, tint, SDL_FPoint{kCorners[i][2], kCorners[i][3]}};
  }
  static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, texture, vertices, 4, kIndices, 6);
}

}  // namespace raster
