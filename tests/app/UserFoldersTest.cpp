// Where the desktop game keeps its files, and what happens when it cannot write there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/backend/common/TemporaryFolder.h"
#include "platform/backend/sdl/UserFolders.h"

namespace {

namespace fs = std::filesystem;

TEST(UserFolders, UsesTheRequestedFolderAndKeepsIt) {
  backend::TemporaryFolder root("vantor-folders");
  // Three levels are missing, so the constructor has to create the parents too.
  const std::string requested = root.path() + "/not/yet/there";
  // Lives outside the block so that the path can be checked after `folders` is destroyed.
  std::string kept;
  {
    sdl::UserFolders folders(requested);
    EXPECT_TRUE(folders.keepsData());
    EXPECT_EQ(folders.persistentDataPath(), requested);
    EXPECT_TRUE(fs::is_directory(requested));
    EXPECT_TRUE(sdl::UserFolders::Writable(folders.temporaryCachePath()));
    kept = folders.persistentDataPath();
  }
  EXPECT_TRUE(fs::is_directory(kept));
  EXPECT_TRUE(fs::is_empty(kept)) << "the write probe is removed";
}

TEST(UserFolders, AnUnwritableFolderGivesAScratchFolderThatGoesAway) {
  backend::TemporaryFolder root("vantor-folders");
  // Works as root too: nothing can be made below a plain file.
  const std::string blocker = root.path() + "/a-file";
  // The temporary stream closes at the end of this statement, so the file is on disk before the
  // folders are tried.
  std::ofstream(blocker) << "x";
  std::string scratch;
  {
    // Capture has to begin before the constructor runs, because the warning is written there.
    testing::internal::CaptureStderr();
    sdl::UserFolders folders(blocker + "/data");
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(folders.keepsData());
    scratch = folders.persistentDataPath();
    EXPECT_NE(scratch, blocker + "/data");
    EXPECT_TRUE(sdl::UserFolders::Writable(scratch));
    EXPECT_NE(log.find("cannot be written"), std::string::npos) << log;
    // The first and the last match are the same position only if the text occurs once.
    EXPECT_EQ(log.find("cannot be written"), log.rfind("cannot be written")) << "one warning: " << log;
  }
  // The block's end has destroyed `folders`, and the scratch folder must have gone with it.
  EXPECT_FALSE(fs::exists(scratch)) << "nothing is kept";
}

}  // namespace
