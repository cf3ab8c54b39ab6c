// The software rasteriser is what screenshot checks rely on: the same frame must give the same
// bytes, and pixels must land where the camera puts them (y up in the engine, down in SDL).
// Screen 200x100, orthographic size 5: 10 px per world unit; the camera looks at (1, 0.5),
// so world (x, y) is SDL pixel (100 + 10 (x - 1), 50 - 10 (y - 0.5)).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/backend/headless/HeadlessApp.h"
#include "platform/backend/raster/DrawListRasterizer.h"
#include "platform/backend/raster/FontLibrary.h"
#include "platform/backend/raster/SoftwareCanvas.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Rendering.h"

namespace {

using engine::Color;
using engine::Color32;
using engine::Vector2;
using engine::Vector3;

constexpr const char* kHalvesSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
    R"(<rect x="0" y="0" width="100" height="50" fill="#ffff00"/><rect x="0" y="50" width="100" height="50" fill="#00ff00"/></svg>)";

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class RasterizerTest : public ::testing::Test {
 protected:
  void SetUp() override { Boot(); }
  void TearDown() override { app_.reset(); }

  void Boot() {
    engine::WorldConfig config;
    config.screenWidth = 200;
    config.screenHeight = 100;
    app_.reset();
    app_ = std::make_unique<headless::HeadlessApp>(config);
    auto* camera = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    camera->orthographicSize = 5;
    camera->backgroundColor = Color{0, 0, 0, 1};
    camera->transform()->set_position({1, 0.5f, -10});
    std::ofstream(folder_.path() + "/halves.svg") << kHalvesSvg;
  }

  engine::SpriteRenderer* Quad(Vector3 position, Vector2 size, Color color, const engine::Sprite* sprite = nullptr) {
    auto* renderer = engine::GameObject::Create("Quad")->AddComponent<engine::SpriteRenderer>();
    renderer->sprite = sprite ? sprite : engine::Resources::DefineSprite("solid", {1, 1});
    renderer->transform()->set_position(position);
    renderer->size = size;
    renderer->color = color;
    return renderer;
  }

  const engine::Sprite* Halves() { return engine::Resources::DefineSprite("halves", {1, 1}, folder_.path() + "/halves.svg"); }

  engine::TextMesh* Label(const std::string& text, engine::TextAlign align) {
    auto* label = engine::GameObject::Create("Label")->AddComponent<engine::TextMesh>();
    label->text = text;
    label->characterSize = 3;
    label->alignment = align;
    label->transform()->set_position({1, 0.5f, 0});
    return label;
  }

  raster::SoftwareCanvas& Frame() {
    app_->Step();
    return app_->RenderFrame();
  }

  backend::TemporaryFolder folder_{"vantor-raster"};
  std::unique_ptr<headless::HeadlessApp> app_;
};

void ExpectPixel(raster::SoftwareCanvas& canvas, int x, int y, Color32 expected, int tolerance = 2) {
  Color32 got = canvas.PixelAt(x, y);
  EXPECT_NEAR(got.r, expected.r, tolerance) << "at " << x << "," << y;
  EXPECT_NEAR(got.g, expected.g, tolerance) << "at " << x << "," << y;
  EXPECT_NEAR(got.b, expected.b, tolerance) << "at " << x << "," << y;
}

constexpr Color32 kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};

TEST_F(RasterizerTest, QuadsLandWhereTheCameraPutsThem) {
  Quad({-5, 0, 0}, {2, 2}, Color{1, 0, 0, 1});  // SDL x 30..50, y 45..65
  Quad({5, 2, 0}, {2, 2}, Color{0, 0, 1, 1});   // SDL x 130..150, y 25..45
  raster::SoftwareCanvas& canvas = Frame();
  ExpectPixel(canvas, 40, 55, kRed);
  ExpectPixel(canvas, 31, 46, kRed);
  ExpectPixel(canvas, 28, 55, kBlack);
  ExpectPixel(canvas, 40, 42, kBlack);
  ExpectPixel(canvas, 140, 35, kBlue);
  ExpectPixel(canvas, 140, 65, kBlack);  // where a missing y flip would put it
  ExpectPixel(canvas, 152, 35, kBlack);
}

TEST_F(RasterizerTest, NearerDrawingCoversFartherOne) {
  Quad({1, 0.5f, 1}, {4, 4}, Color{1, 0, 0, 1});
  Quad({1, 0.5f, -1}, {2, 2}, Color{0, 0, 1, 1});
  Quad({1, 0.5f, 2}, {6, 6}, Color{1, 1, 1, 1});
  raster::SoftwareCanvas& canvas = Frame();
  ExpectPixel(canvas, 100, 50, kBlue);
  ExpectPixel(canvas, 100, 33, kRed);
  ExpectPixel(canvas, 100, 23, kWhite);
}

TEST_F(RasterizerTest, SpriteIsUprightAndTintedByItsColour) {
  engine::SpriteRenderer* sprite = Quad({1, 0.5f, 0}, {4, 4}, Color{1, 1, 1, 1}, Halves());  // SDL y 30..70
  raster::SoftwareCanvas& plain = Frame();
  ExpectPixel(plain, 100, 38, Color32{255, 255, 0, 255});  // the SVG's top half on top
  ExpectPixel(plain, 100, 62, Color32{0, 255, 0, 255});

  sprite->color = Color{1, 0, 0, 1};
  raster::SoftwareCanvas& tinted = Frame();
  ExpectPixel(tinted, 100, 38, kRed);
  ExpectPixel(tinted, 100, 62, kBlack);
}

TEST_F(RasterizerTest, AlphaBlendsOverWhatIsBehind) {
  Quad({1, 0.5f, 0}, {2, 2}, Color{1, 1, 1, 0.5f});
  ExpectPixel(Frame(), 100, 50, Color32{128, 128, 128, 255}, 3);
}

TEST_F(RasterizerTest, RotationAndNonUniformScaleFollowTheTransform) {
  engine::SpriteRenderer* diamond = Quad({-4, 0.5f, 0}, {2, 2}, Color{1, 1, 1, 1});  // centre SDL (50, 50)
  diamond->transform()->set_localEulerAngles({0, 0, 45});
  Quad({6, 0.5f, 0}, {6, 1}, Color{0, 0, 1, 1});  // centre SDL (150, 50), 60 x 10 px
  raster::SoftwareCanvas& canvas = Frame();
  ExpectPixel(canvas, 50 + 12, 50, kWhite);  // beyond the square's edge, inside the diamond's tip
  ExpectPixel(canvas, 50 + 8, 50 - 8, kBlack);  // the square's corner, cut off by the turn
  ExpectPixel(canvas, 150 + 27, 50, kBlue);
  ExpectPixel(canvas, 150, 50 + 7, kBlack);
}

TEST_F(RasterizerTest, MaskBoundDrawingShowsOnlyInsideMasks) {
  engine::SpriteRenderer* masked = Quad({1, 0.5f, 0}, {16, 8}, Color{1, 1, 1, 0.5f});
  masked->maskInteraction = engine::MaskInteraction::VisibleInsideMask;
  auto addMask = [](Vector3 position, Vector2 size) {
    auto* mask = engine::GameObject::Create("Mask")->AddComponent<engine::SpriteMask>();
    mask->size = size;
    mask->transform()->set_position(position);
  };
  addMask({-1, 0.5f, 0}, {4, 4});  // SDL x 60..100, y 30..70
  addMask({1, 0.5f, 0}, {4, 4});   // SDL x 80..120, overlapping the first
  raster::SoftwareCanvas& canvas = Frame();
  const Color32 half{128, 128, 128, 255};
  ExpectPixel(canvas, 70, 50, half, 3);
  ExpectPixel(canvas, 90, 50, half, 3);  // both masks: drawn once, not twice
  ExpectPixel(canvas, 110, 50, half, 3);
  ExpectPixel(canvas, 130, 50, kBlack);
  ExpectPixel(canvas, 90, 25, kBlack);
}

TEST_F(RasterizerTest, MaskBoundDrawingWithoutAnyMaskIsHidden) {
  Quad({1, 0.5f, 0}, {4, 4}, Color{1, 1, 1, 1})->maskInteraction = engine::MaskInteraction::VisibleInsideMask;
  Quad({-5, 0.5f, 0}, {2, 2}, Color{1, 0, 0, 1});
  raster::SoftwareCanvas& canvas = Frame();
  ExpectPixel(canvas, 100, 50, kBlack);
  ExpectPixel(canvas, 40, 50, kRed);
}

// The text's own pixels: how many lie left and right of the anchor column, and how far up or
// down from the anchor row the farthest one is.
struct InkSpread {
  int left = 0, right = 0, maxRowDistance = 0;
};

InkSpread Ink(raster::SoftwareCanvas& canvas) {
  InkSpread ink;
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      if (canvas.PixelAt(x, y).r < 128) continue;
      (x < 100 ? ink.left : ink.right) += 1;
      ink.maxRowDistance = std::max(ink.maxRowDistance, std::abs(y - 50));
    }
  }
  return ink;
}

TEST_F(RasterizerTest, TextSitsOnItsAnchorAsAligned) {
  if (raster::FontLibrary().FileFor("bold").empty()) GTEST_SKIP() << "no fonts installed";
  engine::TextMesh* label = Label("HH", engine::TextAlign::Left);
  InkSpread left = Ink(Frame());
  EXPECT_GT(left.right, 50);
  EXPECT_LE(left.left, 3);
  EXPECT_LE(left.maxRowDistance, 15);  // a 30 px line centred on the anchor row

  label->alignment = engine::TextAlign::Right;
  InkSpread right = Ink(Frame());
  EXPECT_GT(right.left, 50);
  EXPECT_LE(right.right, 3);

  label->alignment = engine::TextAlign::Center;
  InkSpread centre = Ink(Frame());
  EXPECT_NEAR(centre.left, centre.right, (centre.left + centre.right) / 5);
}

// Text of every size is drawn with one open font per file that changes size as asked, so a
// string must come out the same whatever sizes that font was set to before it.
TEST_F(RasterizerTest, AStringLooksTheSameWhateverSizesWereDrawnBeforeIt) {
  if (raster::FontLibrary().FileFor("bold").empty()) GTEST_SKIP() << "no fonts installed";
  engine::TextMesh* label = Label("Best 2048", engine::TextAlign::Center);
  auto pixels = [](raster::SoftwareCanvas& canvas) {
    std::vector<std::uint32_t> all;
    for (int y = 0; y < canvas.height(); ++y)
      for (int x = 0; x < canvas.width(); ++x) {
        Color32 p = canvas.PixelAt(x, y);
        all.push_back(std::uint32_t(p.r) << 16 | std::uint32_t(p.g) << 8 | p.b);
      }
    return all;
  };
  auto drawAt = [&](raster::DrawListRasterizer& rasterizer, float size) {
    label->characterSize = size;
    app_->Step();
    rasterizer.Render(app_->lastFrame());
  };
  raster::SoftwareCanvas freshCanvas(200, 100), usedCanvas(200, 100);
  raster::DrawListRasterizer fresh(freshCanvas.renderer()), used(usedCanvas.renderer());
  drawAt(fresh, 3);
  for (float size : {5.0f, 1.5f, 4.0f, 3.0f}) drawAt(used, size);
  const std::vector<std::uint32_t> expected = pixels(freshCanvas);
  EXPECT_GT(std::count_if(expected.begin(), expected.end(), [](std::uint32_t p) { return p >= 0x800000u; }), 50);
  EXPECT_TRUE(pixels(usedCanvas) == expected) << "the string differs after the font was used at other sizes";
}

TEST_F(RasterizerTest, SameFrameGivesByteIdenticalPngs) {
  auto build = [this] {
    Quad({-5, 0, 0}, {2, 2}, Color{1, 0, 0, 1});
    Quad({5, 2, 0}, {3, 1.5f}, Color{0, 0.5f, 1, 0.8f})->transform()->set_localEulerAngles({0, 0, 30});
    Quad({1, 0.5f, 0}, {4, 4}, Color{1, 1, 1, 1}, Halves());
    Label("123", engine::TextAlign::Center);
    app_->Step();
  };
  build();
  std::string first = folder_.path() + "/first.png", second = folder_.path() + "/second.png",
              fresh = folder_.path() + "/fresh.png";
  ASSERT_TRUE(app_->Screenshot(first));
  ASSERT_TRUE(app_->Screenshot(second));
  Boot();
  build();
  ASSERT_TRUE(app_->Screenshot(fresh));
  std::string bytes = ReadBytes(first);
  EXPECT_GT(bytes.size(), 100u);
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
  EXPECT_TRUE(bytes == ReadBytes(second));
  EXPECT_TRUE(bytes == ReadBytes(fresh));
}

TEST_F(RasterizerTest, SpriteRastersFollowTheDrawnSizeInBuckets) {
  engine::SpriteRenderer* sprite = Quad({1, 0.5f, 0}, {4, 4}, Color{1, 1, 1, 1}, Halves());
  raster::SoftwareCanvas canvas(200, 100);
  raster::DrawListRasterizer rasterizer(canvas.renderer());
  auto draw = [&](float size) {
    sprite->size = {size, size};
    app_->Step();
    rasterizer.Render(app_->lastFrame());
  };
  draw(4.2f);
  draw(4.7f);  // 42 and 47 px share the 48 px raster
  EXPECT_EQ(rasterizer.sprites().size(), 1u);
  draw(8);
  EXPECT_EQ(rasterizer.sprites().size(), 2u);
  for (int frame = 0; frame < 40; ++frame) rasterizer.Render(app_->lastFrame());
  // The small raster, drawn for two frames before a larger one took over (a tween's steps),
  // was released soon; the one drawn last stays while the art is away, for its next showing.
  EXPECT_EQ(rasterizer.sprites().size(), 1u);
  ExpectPixel(canvas, 100, 20, Color32{255, 255, 0, 255});
  sprite->gameObject()->SetActive(false);
  for (int frame = 0; frame < 100; ++frame) draw(8);
  EXPECT_EQ(rasterizer.sprites().size(), 1u);
  for (int frame = 0; frame < 220; ++frame) draw(8);
  EXPECT_EQ(rasterizer.sprites().size(), 0u);
}

// A string that pops in through a scale tween, and a score counting up, leave a string per step;
// those are let go soon after, while a string that stayed on screen is kept for a few seconds
// after it goes, for the next time it shows.
TEST_F(RasterizerTest, StringsDrawnForAMomentAreReleasedSoonAndHeldOnesKept) {
  if (raster::FontLibrary().FileFor("bold").empty()) GTEST_SKIP() << "no fonts installed";
  engine::TextMesh* popping = Label("Great!", engine::TextAlign::Center);
  engine::TextMesh* held = Label("Best", engine::TextAlign::Left);
  held->transform()->set_position({-8, 3, 0});
  raster::SoftwareCanvas canvas(200, 100);
  raster::DrawListRasterizer rasterizer(canvas.renderer());
  auto frames = [&](int count) {
    for (int frame = 0; frame < count; ++frame) {
      app_->Step();
      rasterizer.Render(app_->lastFrame());
    }
  };
  for (float size : {1.0f, 1.5f, 2.0f, 2.5f}) {  // one frame a step
    popping->characterSize = size;
    frames(1);
  }
  EXPECT_EQ(rasterizer.texts().size(), 5u);
  popping->characterSize = 3;
  frames(60);
  EXPECT_EQ(rasterizer.texts().size(), 2u) << "the tween's steps outlived it";
  held->gameObject()->SetActive(false);
  popping->gameObject()->SetActive(false);
  frames(100);
  EXPECT_EQ(rasterizer.texts().size(), 2u) << "strings shown for a second were dropped at once";
  frames(220);
  EXPECT_EQ(rasterizer.texts().size(), 0u);
}

// The desktop window's rasteriser makes art and text on worker threads: a frame never shows a
// solid block in place of art still being made, a complete frame (a picture) waits for it, and
// a sprite reaching a new size is drawn from the raster it already has meanwhile.
TEST_F(RasterizerTest, ALiveRasteriserDrawsArtOnlyOnceMadeAndACompleteFrameWaitsForIt) {
  const bool haveFonts = !raster::FontLibrary().FileFor("bold").empty();
  engine::SpriteRenderer* sprite = Quad({1, 0.5f, 0}, {4, 4}, Color{1, 1, 1, 1}, Halves());  // SDL y 30..70
  engine::TextMesh* label = Label("HH", engine::TextAlign::Left);
  label->transform()->set_position({-8, 3, 0});  // SDL (10, 25), clear of the sprite
  raster::SoftwareCanvas canvas(200, 100);
  raster::DrawListRasterizer rasterizer(canvas.renderer(), "/usr/share/fonts", true);
  app_->Step();
  auto inkLeftOfTheSprite = [&canvas] {
    int ink = 0;
    for (int y = 0; y < canvas.height(); ++y)
      for (int x = 0; x < 70; ++x) ink += canvas.PixelAt(x, y).r >= 128;
    return ink;
  };

  rasterizer.Render(app_->lastFrame());
  ExpectPixel(canvas, 100, 38, kBlack);  // not yet made: nothing, rather than a white block
  ExpectPixel(canvas, 100, 62, kBlack);

  rasterizer.Render(app_->lastFrame(), true);
  ExpectPixel(canvas, 100, 38, Color32{255, 255, 0, 255});
  ExpectPixel(canvas, 100, 62, Color32{0, 255, 0, 255});
  if (haveFonts) {
    EXPECT_GT(inkLeftOfTheSprite(), 50);
  }

  sprite->size = {8, 8};  // 80 px: a raster of its own, drawn from the 40 px one meanwhile
  label->characterSize = 4;
  app_->Step();
  rasterizer.Render(app_->lastFrame());
  ExpectPixel(canvas, 100, 20, Color32{255, 255, 0, 255}, 40);
  ExpectPixel(canvas, 100, 80, Color32{0, 255, 0, 255}, 40);
  if (haveFonts) {
    EXPECT_GT(inkLeftOfTheSprite(), 50);  // the text at its old size, stretched
  }
  rasterizer.Render(app_->lastFrame(), true);
  EXPECT_EQ(rasterizer.sprites().size(), 2u);
}

}  // namespace
