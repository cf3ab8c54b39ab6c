/*
 * Checks what the engine keeps on disk and reads from it: preferences, the device identifier, and
 * sprites, texts and sounds found by name, along with the seeded random generator. A restart is
 * played by copying the world's config and creating a new World on the same folders, so only what
 * reached the disk comes back. Tests write damaged or older files by hand before the engine reads
 * them.
 */
#include <filesystem>
#include <fstream>

#include "WorldFixture.h"
#include "platform/engine/Application.h"
#include "platform/engine/EnginePrefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"

namespace {

using StorageAndResourcesTest = WorldTest;

TEST_F(StorageAndResourcesTest, EnginePreferencesSurviveANewWorldOnlyAfterSave) {
  engine::PlayerPrefs::SetString("Name", "Player777");
  engine::PlayerPrefs::SetInt("bestScore", 1440);
  ASSERT_TRUE(engine::PlayerPrefs::Save());
  engine::PlayerPrefs::SetInt("unsaved", 1);

  // Copied by value because the world that holds it is about to be replaced.
  engine::WorldConfig config = world_->config();
  world_ = &engine::World::Create(config);
  EXPECT_EQ(engine::PlayerPrefs::GetString("Name"), "Player777");
  EXPECT_EQ(engine::PlayerPrefs::GetInt("bestScore"), 1440);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("unsaved"));
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Name", 9), 9) << "a text value is not an integer";

  // The store keeps the leaderboard login, so other users of the machine may not read it.
  const auto file = std::filesystem::path(config.persistentDataPath) / "engine-prefs.json";
  // Masking with perms::all leaves the nine read, write and execute bits, so the file must be
  // exactly mode 0600.
  EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(StorageAndResourcesTest, DeviceIdentifierIsMadeOnceAndKept) {
  std::string first = engine::SystemInfo::deviceUniqueIdentifier();
  EXPECT_EQ(first.size(), 32u);
  EXPECT_EQ(engine::SystemInfo::deviceUniqueIdentifier(), first);

  engine::WorldConfig config = world_->config();
  world_ = &engine::World::Create(config);
  // PlayerPrefs::Save is not called in this test, so the identifier has to reach the disk by
  // itself once it is made.
  EXPECT_EQ(engine::SystemInfo::deviceUniqueIdentifier(), first);

  // An identifier in the config wins over the one already stored in the same folder.
  config.deviceId = "fixed-device";
  world_ = &engine::World::Create(config);
  EXPECT_EQ(engine::SystemInfo::deviceUniqueIdentifier(), "fixed-device");
}

// The enciphered preference file can be read only under the device identifier, so the
// identifier must outlive damage to the engine's other settings.
TEST_F(StorageAndResourcesTest, DeviceIdentifierSurvivesDamagedEngineSettings) {
  const std::filesystem::path folder = world_->config().persistentDataPath;
  const std::string first = engine::SystemInfo::deviceUniqueIdentifier();
  // The text stops inside a string, so it cannot parse as JSON. The temporary stream closes at the
  // end of the statement, which puts the damage on disk before the new world reads it.
  std::ofstream(folder / "engine-prefs.json", std::ios::trunc) << "{\"Name\": \"Play";
  engine::WorldConfig config = world_->config();
  world_ = &engine::World::Create(config);
  EXPECT_EQ(engine::SystemInfo::deviceUniqueIdentifier(), first);
}

TEST_F(StorageAndResourcesTest, AnIdentifierKeptByAnEarlierBuildStays) {
  const std::filesystem::path folder = world_->config().persistentDataPath;
  // An ofstream does not create folders, and this test has saved nothing yet that would have made
  // this one.
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "engine-prefs.json") << R"({"engine.deviceUniqueIdentifier": "0123456789abcdef0123456789abcdef"})";
  engine::WorldConfig config = world_->config();
  world_ = &engine::World::Create(config);
  EXPECT_EQ(engine::SystemInfo::deviceUniqueIdentifier(), "0123456789abcdef0123456789abcdef");
  // With the old file gone, only a copy made elsewhere by the previous world can still supply the
  // identifier.
  std::filesystem::remove(folder / "engine-prefs.json");
  world_ = &engine::World::Create(config);
  EXPECT_EQ(engine::SystemInfo::deviceUniqueIdentifier(), "0123456789abcdef0123456789abcdef")
      << "moved to a file of its own";
}

TEST_F(StorageAndResourcesTest, UnwritableFolderFailsSaveWithoutCrashing) {
  engine::WorldConfig config = world_->config();
  // No folder can be created beneath a regular file, so the save fails even for root, whom a
  // read-only folder would not stop.
  std::ofstream(folder_ / "blocker") << "a file where a folder should be";
  config.persistentDataPath = (folder_ / "blocker" / "inside").string();
  world_ = &engine::World::Create(config);
  engine::PlayerPrefs::SetInt("k", 1);
  EXPECT_FALSE(engine::PlayerPrefs::Save());
  EXPECT_EQ(engine::PlayerPrefs::GetInt("k"), 1) << "the value stays in memory";
}

TEST_F(StorageAndResourcesTest, ResourcesLoadByNameAndMissingOnesAreNull) {
  auto data = std::filesystem::path(world_->config().dataPath);
  std::filesystem::create_directories(data / "sprites");
  std::filesystem::create_directories(data / "Help");
  std::filesystem::create_directories(data / "Sounds");
  // A sprite measures a hundredth of its pixel size, and a px suffix is accepted: 84 and 42px
  // become 0.84 x 0.42.
  std::ofstream(data / "sprites" / "jewel_0.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="84" height="42px" viewBox="0 0 84 42"></svg>)";
  std::ofstream(data / "Help" / "help_start_0.json") << R"({"score": 0})";
  // Any spaces between the words, a Windows line end; the list ends at the first line that is
  // not a name and a number.
  std::ofstream(data / "Sounds" / "sounds.txt") << "btn 0.12\r\n  move\t0.3\nbroken x\nlate 1\n";

  const engine::Sprite* jewel = engine::Resources::LoadSprite("jewel_0");
  ASSERT_NE(jewel, nullptr);
  EXPECT_FLOAT_EQ(jewel->size.x, 0.84f);
  EXPECT_FLOAT_EQ(jewel->size.y, 0.42f);
  EXPECT_EQ(engine::Resources::LoadSprite("jewel_0"), jewel) << "cached";
  EXPECT_EQ(engine::Resources::LoadSprite("nothing"), nullptr);
  // Size attributes that are not numbers make no sprite (and must not abort the game).
  std::ofstream(data / "sprites" / "dots.svg") << R"(<svg width="." height="..."></svg>)";
  EXPECT_EQ(engine::Resources::LoadSprite("dots"), nullptr);
  // The size is the root element's own: not an attribute that ends in its name, not a child's.
  std::ofstream(data / "sprites" / "spaced.svg")
      << "<?xml version=\"1.0\"?>\n<svg stroke-width=\"3\" width = '20.5'\n height=\"auto\" height=\"10\"><rect width=\"99\"/></svg>";
  // The stroke-width is passed over, the single-quoted 20.5 gives 0.205, and the height of auto is
  // skipped in favour of the later 10, which gives 0.1.
  const engine::Sprite* spaced = engine::Resources::LoadSprite("spaced");
  ASSERT_NE(spaced, nullptr);
  EXPECT_FLOAT_EQ(spaced->size.x, 0.205f);
  EXPECT_FLOAT_EQ(spaced->size.y, 0.1f);
  std::ofstream(data / "sprites" / "unsized.svg") << R"(<svg viewBox="0 0 8 8"><rect width="8" height="8"/></svg>)";
  EXPECT_EQ(engine::Resources::LoadSprite("unsized"), nullptr);

  EXPECT_EQ(engine::Resources::LoadText("Help/help_start_0"), std::optional<std::string>(R"({"score": 0})"));
  EXPECT_FALSE(engine::Resources::LoadText("Help/help_start_9"));

  const engine::AudioClip* move = engine::Resources::LoadAudioClip("Sounds/move");
  ASSERT_NE(move, nullptr);
  EXPECT_EQ(move->name, "move");
  EXPECT_FLOAT_EQ(move->length, 0.3f);
  EXPECT_EQ(engine::Resources::LoadAudioClip("Sounds/none"), nullptr);
  // The entries btn and move count; the line "broken x" ends the list, so late is not read
  // although its own line is well formed.
  EXPECT_EQ(engine::Resources::LoadAllAudioClips("Sounds").size(), 2u);
  EXPECT_EQ(engine::Resources::LoadAudioClip("Sounds/late"), nullptr);
}

TEST_F(StorageAndResourcesTest, SeededRandomIsReproducibleAndRangesHoldTheirBounds) {
  engine::Random::InitState(7);
  std::vector<int> first;
  for (int i = 0; i < 50; ++i) first.push_back(engine::Random::Range(100, 2000));
  engine::Random::InitState(7);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(engine::Random::Range(100, 2000), first[static_cast<size_t>(i)]);

  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 2000; ++i) {
    // Integer ranges exclude the upper bound, so 0, 1 and 2 are possible; the float overload below
    // may return its upper bound.
    int v = engine::Random::Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    float f = engine::Random::Range(1.0f, 6.0f);
    ASSERT_GE(f, 1.0f);
    ASSERT_LE(f, 6.0f);
    // With three values the chance of missing one in 2000 draws is about (2/3)^2000, practically
    // nil, and the seed set above makes the run repeat exactly.
    sawLow |= v == 0;
    sawHigh |= v == 2;
  }
  EXPECT_TRUE(sawLow && sawHigh);
  EXPECT_EQ(engine::Random::Range(5, 5), 5) << "an empty range gives its minimum";
}

}  // namespace
