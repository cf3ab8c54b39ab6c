/*
 * Gives the preference tests a fixture in which the files on disk are both the input and the
 * result. SetUp creates the world before Restart configures the store; a test then writes bytes or
 * sets values, flushes, and calls Restart to force a reload from the folder. What the store logs
 * passes through the world's platform into the fixture's logs_, where Logged looks it up.
 * ReadPlainEntries and the literal escape helpers work out the expected content without calling
 * the store's own parser.
 */
#pragma once
// Shared by the preference-store tests: a fresh folder and world per test whose platform keeps
// the log lines, a store pointed at that folder, file helpers, and a reader of the file format
// written straight from its rules (sequential replace-all passes), independent of the store's.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/storage/PlayerPrefs.h"
#include "platform/engine/Platform.h"
#include "platform/engine/World.h"
#include "tests/TestFolder.h"

namespace prefs_test {

struct LogLine {
  engine::LogLevel level;
  std::string message;
};

// Holds a reference to the caller's vector, not a copy, so the vector has to outlive the platform
// and the lines can be read without going through it.
class RecordingPlatform : public engine::NullPlatform {
 public:
  explicit RecordingPlatform(std::vector<LogLine>& lines) : lines_(lines) {}
  void Log(engine::LogLevel level, const std::string& message) override { lines_.push_back({level, message}); }
  void PersistentDataWritten() override {
    // The callback is optional; calling an empty std::function would throw.
    if (onPersistentDataWritten) onPersistentDataWritten();
  }

  std::function<void()> onPersistentDataWritten;

 private:
  std::vector<LogLine>& lines_;
};

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A file that can't be opened gives an empty string, the same as an empty file, so a test that
// cares has to check for existence separately.
inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  // The search resumes behind the inserted text. Otherwise turning one backslash into two would
  // find its own output and never end. For the same reason the text searched for must not be
  // empty.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

inline std::string LiteralEscape(const std::string& text) {
  // Backslashes are doubled first; done last, the pass would also double those just added, and ';'
  // would end as \\; instead of \; here.
  return ReplaceAll(ReplaceAll(ReplaceAll(text, "\\", "\\\\"), ";", "\\;"), ":", "\\:");
}

inline std::string LiteralDeEscape(const std::string& text) {
  // Pairs of backslashes are reduced last. The text \\; becomes \; because the first pass uses up
  // the second backslash; reducing pairs first would leave \; for the next pass, which would turn
  // it into a bare semicolon.
  return ReplaceAll(ReplaceAll(ReplaceAll(text, "\\;", ";"), "\\:", ":"), "\\\\", "\\");
}

// Returns one piece more than there are separators, empty ones included, so an empty text gives
// one empty piece. The separator must not be empty, or the search would never advance.
inline std::vector<std::string> SplitAt(const std::string& text, const std::string& separator) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (std::size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
    pieces.push_back(text.substr(start, at - start));
    start = at + separator.size();
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

// key -> (type name, value text): what any reader following the format gets from a file.
using PlainEntries = std::map<std::string, std::pair<std::string, std::string>>;

inline PlainEntries ReadPlainEntries(const std::string& line) {
  PlainEntries entries;
  for (const std::string& entry : SplitAt(line, " ; ")) {
    if (entry.empty()) continue;
    const std::vector<std::string> fields = SplitAt(entry, " : ");
    if (fields.size() < 3) continue;
    // Fields are de-escaped only after splitting, since an escaped separator character must not
    // split. Assignment lets a later duplicate key win, and fields after the third are ignored.
    entries[LiteralDeEscape(fields[0])] = {fields[2], LiteralDeEscape(fields[1])};
  }
  return entries;
}

// Captures standard output alone unless the command redirects the rest. If the pipe can't be
// opened the status is left untouched, so callers start it at -1, the value also given when the
// command didn't exit normally.
inline std::string RunCommand(const std::string& command, int* status = nullptr) {
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return output;
  char buffer[4096];
  std::size_t read = 0;
  while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, read);
  const int result = ::pclose(pipe);
  if (status) *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  return output;
}

// Single quotes keep the shell from interpreting anything but another single quote, which is
// written by closing, adding an escaped quote and reopening: it's becomes 'it'\''s'.
inline std::string ShellQuote(const std::string& text) { return "'" + ReplaceAll(text, "'", "'\\''") + "'"; }

class PrefsTest : public ::testing::Test {
 protected:
  static constexpr const char* DEVICE_ID = "7f3a9c0e5b1d4e2f";
  static constexpr const char* CIPHER_TEXT = "Qz9!";

  void SetUp() override {
    folder_ = testsupport::FreshTestFolder();
    engine::WorldConfig config;
    config.persistentDataPath = folder_.string();
    config.deviceId = DEVICE_ID;
    auto platform = std::make_unique<RecordingPlatform>(logs_);
    // The raw pointer is taken before ownership moves to the world, so it is valid only until
    // TearDown destroys that world.
    platform_ = platform.get();
    engine::World::Create(config, std::move(platform));
    Restart();
  }

  void TearDown() override {
    Utilities::PlayerPrefs::Configure({});
    engine::World::DestroyCurrent();
  }

  // A new process: the store forgets its table and loads from the folder at the next use.
  void Restart() { Utilities::PlayerPrefs::Configure(Settings()); }

  Utilities::PlayerPrefsSettings Settings() const {
    Utilities::PlayerPrefsSettings settings;
    settings.dataFolder = folder_.string();
    settings.deviceIdentifier = DEVICE_ID;
    settings.cipherText = CIPHER_TEXT;
    return settings;
  }

  // The cipher key as openssl takes it: the 8 key bytes in hex.
  static std::string KeyHex() {
    static const char* const hex = "0123456789abcdef";
    std::string text;
    // The bytes are read as unsigned so that both halves index 0 to 15; 0x41 gives "41". Four
    // bytes of text and the first four of the device id make 16 digits.
    for (unsigned char c : std::string(CIPHER_TEXT) + std::string(DEVICE_ID).substr(0, 4)) {
      text += hex[c >> 4];
      text += hex[c & 15];
    }
    return text;
  }

  std::filesystem::path PlainFile() const { return folder_ / "PlayerPrefs.txt"; }
  std::filesystem::path SecureFile() const { return folder_ / "AdvancedPlayerPrefs.txt"; }

  bool Logged(engine::LogLevel level, const std::string& message) const {
    for (const LogLine& line : logs_) {
      if (line.level == level && line.message == message) return true;
    }
    return false;
  }

  std::filesystem::path folder_;
  std::vector<LogLine> logs_;
  RecordingPlatform* platform_ = nullptr;
};

}  // namespace prefs_test
