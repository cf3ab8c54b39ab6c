/*
 * Checks the orthographic size that CCamera gives the engine camera on its own object for a given
 * screen shape. The numbers use 100 design pixels per world unit, and the size is half the visible
 * height, so it is height / 200: 1280 gives 6.4. The fit is made as CCamera is added or
 * instantiated, and again in a world step once the screen size has changed.
 */
#include <gtest/gtest.h>

#include "game/presentation/CCamera.h"
#include "platform/engine/World.h"

namespace {

class CCameraTest : public ::testing::Test {
 protected:
  void TearDown() override { engine::World::DestroyCurrent(); }

  // A camera with the play scene's design: 720 wide, 1280 to 1560 tall.
  CCamera* MakeCamera(int screenWidth, int screenHeight) {
    engine::WorldConfig config;
    config.screenWidth = screenWidth;
    config.screenHeight = screenHeight;
    engine::World::Create(config);
    auto* object = engine::GameObject::Create("camera");
    // Added before CCamera, whose Awake runs inside its AddComponent, so the engine camera is
    // there for the first fit.
    camera = object->AddComponent<engine::Camera>();
    return object->AddComponent<CCamera>();
  }
  engine::Camera* camera = nullptr;
};

TEST_F(CCameraTest, PortraitShapesInsideAndOutsideTheDesignedRange) {
  struct Case {
    int w, h;
    float orthographicSize;
  };
  // 1080x2400 scales to 720x1600, past the designed 1560, and still gives 1600 / 200 = 8.0.
  // 768x1024 would be 960 tall, so the height is held at 1280 and more width shows.
  for (Case c : {Case{1080, 1920, 6.4f}, Case{1080, 2400, 8.0f}, Case{768, 1024, 6.4f}, Case{1080, 2520, 8.4f},
                 Case{1080, 2340, 7.8f}}) {
    CCamera* fit = MakeCamera(c.w, c.h);
    EXPECT_NEAR(camera->orthographicSize, c.orthographicSize, 1e-4) << c.w << "x" << c.h;
    EXPECT_NEAR(fit->GetWidth(), 3.6f, 1e-5);
    EXPECT_NEAR(fit->virtualHeight, c.orthographicSize * 200, 1e-2);
    // The designed width (7.2 world units) is always visible.
    EXPECT_GE(camera->orthographicSize * 2 * c.w / c.h, 7.2f - 1e-3) << c.w << "x" << c.h;
  }
}

TEST_F(CCameraTest, RefitsOnTheNextFrameAfterTheScreenChanges) {
  CCamera* fit = MakeCamera(1080, 1920);
  int notified = 0;
  fit->onScreenSizeChanged.push_back([&] { ++notified; });
  engine::World::Current().Step(1 / 60.f);
  EXPECT_EQ(notified, 0) << "no change, no fit";

  engine::Screen::SetSize(1080, 2400);
  engine::World::Current().Step(1 / 60.f);
  EXPECT_NEAR(camera->orthographicSize, 8.0f, 1e-4);
  EXPECT_EQ(notified, 1);
}

TEST_F(CCameraTest, LandscapeKeepsTheDesignedHeightAndWidensNarrowScreens) {
  engine::WorldConfig config;
  config.screenWidth = 1920;
  config.screenHeight = 1080;
  engine::World::Create(config);
  // A template's Awake waits for its builder to return, so the first fit sees the landscape fields
  // set here.
  engine::World::RegisterTemplate("LandscapeCamera", [] {
    auto* root = engine::GameObject::Create("camera");
    root->AddComponent<engine::Camera>();
    auto* fit = root->AddComponent<CCamera>();
    fit->landscape = true;
    fit->minWidth = 1280;
    fit->maxWidth = 1560;
    fit->minHeight = 720;
    fit->maxHeight = 720;
    return root;
  });
  auto* landscapeCamera = engine::GameObject::Instantiate("LandscapeCamera")->GetComponent<engine::Camera>();
  EXPECT_NEAR(landscapeCamera->orthographicSize, 3.6f, 1e-4) << "16:9 is inside the range: height shown exactly";

  engine::Screen::SetSize(1440, 1080);  // 4:3, narrower than designed
  engine::World::Current().Step(1 / 60.f);
  // The 1280 width is kept: 6.4 / 1.3333 = 4.8, so 960 design pixels of height show instead of
  // 720.
  EXPECT_NEAR(landscapeCamera->orthographicSize, (1280.0f / 200) / (1440.0f / 1080), 1e-4);
}

}  // namespace
