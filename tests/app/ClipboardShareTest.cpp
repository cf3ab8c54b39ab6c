// The desktop's share: subject and text on the clipboard and a notice on the screen naming
// what was copied and where the picture is. Runs on the dummy video driver.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/backend/common/TemporaryFolder.h"
#include "platform/backend/sdl/SdlApp.h"
#include "platform/engine/UI.h"
#include "platform/services/Services.h"

namespace {

// A missing notice gives an empty list, which is how the test below sees that it has gone. The
// texts keep the order GetComponentsInChildren yields, and the comparisons depend on it.
std::vector<std::string> NoticeTexts(engine::World& world) {
  std::vector<std::string> texts;
  engine::GameObject* notice = world.Find("Notice");
  if (notice == nullptr) return texts;
  for (engine::Text* text : notice->GetComponentsInChildren<engine::Text>()) texts.push_back(text->text);
  return texts;
}

TEST(ClipboardShare, CopiesSubjectAndTextAndSaysWhereThePictureIs) {
  // Both drivers are chosen before the app is built, as SDL reads these variables when it
  // initialises; the 1 overrides a value already set.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  backend::TemporaryFolder folder("vantor-share");
  sdl::SdlAppOptions options;
  options.dataPath = VANTOR_DATA_DIR;
  options.persistentDataPath = folder.path();
  options.fixedStep = true;
  sdl::SdlApp app(options);
  ASSERT_TRUE(app.ok()) << app.error();

  services::Services::Current().share().Share({"Block Vantor", "https://store.example/app", "/tmp/shared img.png"});
  // SDL hands back a copy that the caller must release with SDL_free.
  char* clipboard = SDL_GetClipboardText();
  EXPECT_STREQ(clipboard, "Block Vantor\nhttps://store.example/app");
  SDL_free(clipboard);
  // Read with no frame run in between, so the notice must stand as soon as Share returns.
  EXPECT_EQ(NoticeTexts(app.world()),
            (std::vector<std::string>{"Copied to the clipboard: Block Vantor", "Picture saved: /tmp/shared img.png"}));

  services::Services::Current().share().Share({"Block Vantor", "https://store.example/app", ""});
  app.RunFrame();
  // The whole list is compared, so a picture line left from the first share would fail here.
  EXPECT_EQ(NoticeTexts(app.world()), (std::vector<std::string>{"Copied to the clipboard: Block Vantor"}))
      << "a share without a picture replaces the notice and names no file";
  for (int frame = 0; frame < 300; ++frame) app.RunFrame();
  EXPECT_TRUE(NoticeTexts(app.world()).empty()) << "the notice goes after a few seconds";
}

}  // namespace
