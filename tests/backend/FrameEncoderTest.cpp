// Texts whose size tweens (a pop-up growing in) are drawn from a raster of a near size while the
// size moves, so that the browser rasterises a few sizes rather than one per frame, but never
// from one so small that it shows blurred, and every size that holds gets its own raster. Texts
// a scene may show later are prepared ahead and kept until the next scene prepares its own.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "platform/backend/raster/RasterBuckets.h"
#include "platform/backend/web/FrameEncoder.h"

namespace {
std::map<int, int> registeredLinePixels;  // text id -> the line height it was rasterised at
std::map<int, int> preparedLinePixels;    // text id -> the line height it is prepared at, ahead
}

// The page's side, as the encoder calls it.
extern "C" {
void vantor_register_sprite(int, const char*) {}
void vantor_load_art_after_frame(int) {}
void vantor_preload_sprite(int, int, int) {}
void vantor_preload_kept_until_used() {}
void vantor_preload_text(int id, const char*, int linePixels, int, const char*) { preparedLinePixels[id] = linePixels; }
void vantor_register_text(int id, const char*, int linePixels, int, const char* text, float* sizeInLines) {
  registeredLinePixels[id] = linePixels;
  sizeInLines[0] = 0.5f * static_cast<float>(std::strlen(text));
  sizeInLines[1] = 1;
}
void vantor_release_text(int id) {
  registeredLinePixels.erase(id);
  preparedLinePixels.erase(id);
}
}

namespace {

// A text in the world (one world unit is one canvas pixel here) at a scale of its own size.
engine::DrawCommand WorldText(const std::string& text, float ownLinePixels, float scale) {
  engine::DrawCommand command;
  command.kind = engine::DrawKind::Text;
  command.space = engine::DrawSpace::World;
  command.transform = engine::Affine2D{scale, 0, 0, scale, 500, 500};
  command.text = text;
  command.font = "bold";
  command.fontSize = ownLinePixels;
  command.color = engine::Color::white();
  return command;
}

engine::DrawCommand Text(const std::string& text, float linePixels) {
  engine::DrawCommand command;
  command.kind = engine::DrawKind::Text;
  command.space = engine::DrawSpace::Screen;
  command.text = text;
  command.font = "bold";
  command.fontSize = linePixels;
  command.color = engine::Color::white();
  return command;
}

engine::DrawList Frame(const std::vector<engine::DrawCommand>& commands) {
  engine::DrawList list;
  list.screenWidth = 1000;
  list.screenHeight = 1000;
  list.commands = commands;
  return list;
}

// The ids of the text blocks a frame draws, in draw order.
std::vector<int> BlockIds(web::FrameEncoder& encoder, const std::vector<engine::DrawCommand>& commands) {
  const std::vector<float>& records = encoder.Encode(Frame(commands));
  std::vector<int> ids;
  for (size_t at = 0; at < records.size(); at += web::kRecordFloats) ids.push_back(static_cast<int>(records[at + 1]));
  return ids;
}

// The line heights the frame's texts were rasterised at, in draw order.
std::vector<int> RasterSizes(web::FrameEncoder& encoder, const std::vector<engine::DrawCommand>& commands) {
  std::vector<int> sizes;
  for (int id : BlockIds(encoder, commands)) sizes.push_back(registeredLinePixels.at(id));
  return sizes;
}

class TextStandInTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registeredLinePixels.clear();
    preparedLinePixels.clear();
  }
};

TEST_F(TextStandInTest, AGrowingTextIsDrawnFromFewSharpEnoughRastersAndEndsOnItsOwn) {
  web::FrameEncoder encoder;
  int steps = 0;
  for (float size = 20; size < 200; size *= 1.06f, ++steps) {
    const int drawnAt = RasterSizes(encoder, {Text("Excellent!", size)}).at(0);
    EXPECT_GE(drawnAt * 1.5f, raster::TextBucket(size)) << "a raster of " << drawnAt << " px drawn at " << size << " px";
  }
  EXPECT_LT(registeredLinePixels.size() * 3, static_cast<size_t>(steps)) << "rasterised at most steps of the tween";
  std::vector<int> held;
  for (int frame = 0; frame < 12; ++frame) held = RasterSizes(encoder, {Text("Excellent!", 200)});
  EXPECT_EQ(held, std::vector<int>{raster::TextBucket(200)});
}

TEST_F(TextStandInTest, OneStringShownAtTwoSizesGetsARasterOfEach) {
  web::FrameEncoder encoder;
  std::vector<int> sizes;
  for (int frame = 0; frame < 12; ++frame) sizes = RasterSizes(encoder, {Text("Classic", 60), Text("Classic", 72)});
  EXPECT_EQ(sizes, (std::vector<int>{60, 72}));
}

TEST_F(TextStandInTest, EachValueOfACountingNumberIsDrawnAsItself) {
  web::FrameEncoder encoder;
  for (int value = 100; value < 130; ++value) {
    RasterSizes(encoder, {Text(std::to_string(value), 144)});
    EXPECT_EQ(registeredLinePixels.size(), static_cast<size_t>(value - 99)) << "the value " << value << " got no raster";
  }
}

// A pop-up's number or word bouncing in from nothing to its own size: one raster at its own
// size serves every step, instead of one raster for each step that outgrows the last.
TEST_F(TextStandInTest, AWorldTextGrowingInIsDrawnFromOneRasterAtItsOwnSize) {
  web::FrameEncoder encoder;
  for (float scale = 0.02f; scale < 1; scale *= 1.25f)
    EXPECT_EQ(RasterSizes(encoder, {WorldText("Great!", 80, scale)}), std::vector<int>{raster::TextBucket(80)}) << scale;
  EXPECT_EQ(registeredLinePixels.size(), 1u);
  std::vector<int> held;
  for (int frame = 0; frame < 12; ++frame) held = RasterSizes(encoder, {WorldText("Great!", 80, 0.5f)});
  EXPECT_EQ(held, std::vector<int>{raster::TextBucket(40)}) << "a smaller size that holds gets its own raster";
}

TEST_F(TextStandInTest, APreparedTextIsDrawnFromWhatWasPreparedAndKeptUntilTheNextScenePrepares) {
  web::FrameEncoder encoder;
  encoder.Preload(Frame({Text("Boom!", 48)}));
  ASSERT_EQ(preparedLinePixels.size(), 1u);
  const int prepared = preparedLinePixels.begin()->first;
  for (int frame = 0; frame < 400; ++frame) BlockIds(encoder, {});
  EXPECT_EQ(BlockIds(encoder, {Text("Boom!", 48)}), std::vector<int>{prepared}) << "unused for long, but still kept";
  encoder.Preload(Frame({}));
  for (int frame = 0; frame < 400; ++frame) BlockIds(encoder, {});
  EXPECT_EQ(registeredLinePixels.count(prepared), 0u) << "the next scene's preparation let it go once unused";
}

}  // namespace
