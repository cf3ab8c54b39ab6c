// The notice a service shows (the clipboard's, when there is no share sheet) drawn by the
// software rasteriser on portrait screens from the widest to the tallest: the plate keeps clear
// of the screen's sides and every word of its lines, a long file path too, is drawn on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/backend/headless/HeadlessApp.h"
#include "platform/backend/raster/SoftwareCanvas.h"
#include "platform/engine/UI.h"
#include "platform/services/Notice.h"

namespace {

struct ScreenShape {
  const char* name;
  int width, height;
};

std::vector<engine::Color32> Pixels(raster::SoftwareCanvas& canvas) {
  std::vector<engine::Color32> pixels;
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x) pixels.push_back(canvas.PixelAt(x, y));
  return pixels;
}

class NoticeOnScreen : public ::testing::TestWithParam<ScreenShape> {};

TEST_P(NoticeOnScreen, ThePlateAndItsWordsFitTheScreen) {
  engine::WorldConfig config;
  config.screenWidth = GetParam().width;
  config.screenHeight = GetParam().height;
  headless::HeadlessApp app(config);
  app.Step();
  const std::vector<engine::Color32> before = Pixels(app.RenderFrame());

  services::ShowNotice({"Copied to the clipboard: Block Vantor",
                        "Picture saved: /home/player/.local/share/block-vantor/cache/share-20261224-2315.png"});
  app.Step();
  raster::SoftwareCanvas& canvas = app.RenderFrame();
  const int width = canvas.width(), height = canvas.height();

  // What the notice changed on the screen, in pixels from the top left.
  int left = width, right = -1, top = height, bottom = -1;
  const std::vector<engine::Color32> after = Pixels(canvas);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const engine::Color32 a = before[y * width + x], b = after[y * width + x];
      if (a.r == b.r && a.g == b.g && a.b == b.b) continue;
      left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
  ASSERT_GE(right, 0) << "no notice drawn";

  engine::GameObject* notice = app.world().Find("Notice");
  ASSERT_NE(notice, nullptr);
  const engine::Affine2D quad = notice->GetComponent<engine::RectTransform>()->screenTransform();
  const engine::Vector2 low = quad.Apply({-0.5f, -0.5f}), high = quad.Apply({0.5f, 0.5f});
  const int margin = width / 50;
  EXPECT_GE(low.x, margin) << "the plate reaches the screen's left side";
  EXPECT_LE(high.x, width - margin) << "the plate reaches the screen's right side";
  // Nothing of the notice, no word of a line, lies off its plate.
  EXPECT_GE(left, static_cast<int>(low.x) - 1);
  EXPECT_LE(right, static_cast<int>(high.x) + 1);
  EXPECT_GE(top, static_cast<int>(height - high.y) - 1);
  EXPECT_LE(bottom, static_cast<int>(height - low.y) + 1);
  // The plate is a band of the screen's top, not a sliver.
  EXPECT_GT(high.x - low.x, width * 0.6f);
  EXPECT_LT(height - high.y, height * 0.15f);
}

INSTANTIATE_TEST_SUITE_P(Portrait, NoticeOnScreen,
                         ::testing::Values(ScreenShape{"three_by_four", 768, 1024}, ScreenShape{"phone_390x844_at_3", 1170, 2532},
                                           ScreenShape{"nine_by_twentyone", 540, 1260}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
