// Pictures of the play screen and its panels drawn by the software rasteriser at two phone
// shapes, against reference pictures: counters over the board, the game-over panel, the
// new-best panel and the settings panel laid out, legible and on the screen.
// To take new reference pictures: tests/app/update-references.sh (see the README).

#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/presentation/NamedButton.h"
#include "platform/backend/raster/DrawListRasterizer.h"
#include "platform/backend/raster/SoftwareCanvas.h"
#include "platform/engine/Rendering.h"
#include "tests/flow/PlaySceneFixture.h"

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kMidGame = {"........", "........", "......#.", "#.....#.",
                                           "##...###", "##.#####", "###.####", "#######."};

struct Shot {
  const char* scene;
  const char* shape;
  int width, height;
};

std::string Name(const Shot& shot) {
  std::string name = std::string(shot.scene) + "-" + shot.shape;
  for (char& c : name)
    if (c == '.') c = '_';
  return name;
}

// The share of pixels whose colour differs by more than `tolerance` in some channel.
double DifferingShare(raster::SoftwareCanvas& canvas, const std::string& referencePath, int tolerance) {
  SDL_Surface* loaded = IMG_Load(referencePath.c_str());
  if (loaded == nullptr) return 1;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(loaded);
  if (rgba == nullptr || rgba->w != canvas.width() || rgba->h != canvas.height()) {
    SDL_FreeSurface(rgba);
    return 1;
  }
  size_t differing = 0;
  for (int y = 0; y < rgba->h; ++y)
    for (int x = 0; x < rgba->w; ++x) {
      const Uint8* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
      const engine::Color32 c = canvas.PixelAt(x, y);
      if (std::abs(p[0] - c.r) > tolerance || std::abs(p[1] - c.g) > tolerance || std::abs(p[2] - c.b) > tolerance)
        ++differing;
    }
  SDL_FreeSurface(rgba);
  return static_cast<double>(differing) / (static_cast<double>(canvas.width()) * canvas.height());
}

class PanelScreenshot : public PlayScene, public ::testing::WithParamInterface<Shot> {
 protected:
  void SetUp() override {
    recordPanels = false;
    screenWidth = GetParam().width;
    screenHeight = GetParam().height;
  }

  void BootNearTheEnd(int storedBest) {
    Boot(8, [storedBest] {
      TutorialDone();
      Utilities::PlayerPrefs::SetInt(Data::KEY_BEST_SCORE, storedBest);
      StoreGame(AlmostOverGame());
    });
  }

  void Stage(const std::string& scene) {
    if (scene == "play" || scene == "setting") {
      Boot(8, [] {
        TutorialDone();
        Utilities::PlayerPrefs::SetInt(Data::KEY_BEST_SCORE, 4210);
        StoreGame(SavedGame(1234, BoardFromRows(kMidGame), {{3, 0, 2}, {0, 1, 0}, {6, 2, 5}}));
      });
      app().Run(1.0f);  // the counters have counted up, the light sweep has not begun
      if (scene == "setting") {
        TapButton("GamePlay/Setting");
        app().Run(0.5f);
      }
      return;
    }
    BootNearTheEnd(scene == "newbest" ? 50 : 500);
    EndTheGameDecliningTheSecondChance();
    // The count is done 2 s after the panel is up; the new best has grown by then too.
    app().Run(scene == "newbest" ? 3.8f : 2.4f);
  }
};

TEST_P(PanelScreenshot, MatchesTheReference) {
  const Shot& shot = GetParam();
  ASSERT_NO_FATAL_FAILURE(Stage(shot.scene));
  raster::SoftwareCanvas canvas(shot.width, shot.height);
  ASSERT_TRUE(canvas.ok());
  {
    raster::DrawListRasterizer rasterizer(canvas.renderer());
    rasterizer.Render(engine::BuildDrawList());
  }
  const std::string reference = std::string(VANTOR_FLOW_REFERENCE_DIR "/") + Name(shot) + ".png";
  if (std::getenv("VANTOR_UPDATE_REFERENCES")) {
    ASSERT_TRUE(canvas.SavePng(reference));
    GTEST_SKIP() << "wrote " << reference;
  }
  const double share = DifferingShare(canvas, reference, 24);
  const std::string kept = (fs::temp_directory_path() / ("vantor-actual-" + Name(shot) + ".png")).string();
  if (share > 0.002) canvas.SavePng(kept);
  EXPECT_LE(share, 0.002) << "the picture differs from " << reference << "; this run's is kept at " << kept;
}

INSTANTIATE_TEST_SUITE_P(Panels, PanelScreenshot,
                         ::testing::Values(Shot{"play", "9x16", 360, 640}, Shot{"play", "9x19.5", 360, 780},
                                           Shot{"gameover", "9x16", 360, 640}, Shot{"gameover", "9x19.5", 360, 780},
                                           Shot{"newbest", "9x16", 360, 640}, Shot{"newbest", "9x19.5", 360, 780},
                                           Shot{"setting", "9x16", 360, 640}, Shot{"setting", "9x19.5", 360, 780}),
                         [](const ::testing::TestParamInfo<Shot>& info) {
                           std::string name = Name(info.param);
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

}  // namespace
