#pragma once
// Scratch folders for tests: one per running test, named after its suite and its name, under
// the test binary's VANTOR_TEST_TMP. ctest runs tests side by side, so no two may share one.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace testsupport {

// The running test's folder (not touched).
inline std::filesystem::path TestFolder() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(test->test_suite_name()) + "." + test->name();
  // A parameterised test's name holds slashes.
  for (char& c : name)
    if (c == '/') c = '_';
  return std::filesystem::path(VANTOR_TEST_TMP) / name;
}

// The running test's folder, emptied of what an earlier run left there.
inline std::filesystem::path FreshTestFolder() {
  const std::filesystem::path folder = TestFolder();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace testsupport
