// What the synthesiser hands the game: the clips the build wrote into the data folder, read
// back the way a player's audio stack would meet them.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Every name the game plays a clip by, and the two music loops.
const std::vector<std::string> EFFECT_NAMES = {
    "move",        "move_bad",  "erase",           "sound_good", "sound_great", "sound_amazing", "sound_exilent",
    "btn",         "Down",      "over",            "Up",         "score",       "newbest",       "boomActive",
    "boomBreak",   "boomEat",   "appear",          "RocketsFlight", "ReliveCountdown", "Countdown", "dialog"};
const std::vector<std::string> MUSIC_NAMES = {"music_bg", "music_save"};

constexpr int FULL_SCALE = 32767;

// The error-code form of file_size reports a failure instead of throwing, so a path that does not
// exist comes back as no bytes, the same as an empty file. Callers tell neither apart and reject
// both through their size check.
std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
  std::error_code error;
  auto size = fs::file_size(path, error);
  if (error) return {};
  std::vector<std::uint8_t> bytes(size);
  std::ifstream(path, std::ios::binary).read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
  return bytes;
}

// Reads a little-endian number of up to four bytes, starting from the highest address so that the
// first byte ends up lowest: 44 AC 00 00 in hex gives 0xAC44, which is 44100. There is no bounds
// check here; the caller must know that at + size lies within the bytes.
std::uint32_t Le(const std::vector<std::uint8_t>& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

// A WAV file read chunk by chunk; `problem` names the first thing wrong with it.
struct WavClip {
  // Empty means that the clip was read to the end of its samples.
  std::string problem;
  std::vector<std::int16_t> samples;

  // The rate can be a constant because ReadWav rejects every other one. 66150 samples make 1.5
  // seconds.
  double Seconds() const { return static_cast<double>(samples.size()) / 44100.0; }
};

// Walks the chunks from byte 12 and returns at the first data chunk, so whatever follows it is not
// looked at. Samples are filled only on the way to a successful return, which means a clip with a
// problem has none.
WavClip ReadWav(const fs::path& path) {
  WavClip clip;
  auto bytes = ReadBytes(path);
  auto fail = [&](const std::string& why) {
    clip.problem = why;
    return clip;
  };
  // The length is tested first, and the short circuit keeps the two tag comparisons from reaching
  // past a short or empty buffer.
  if (bytes.size() < 12 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF" ||
      std::string(bytes.begin() + 8, bytes.begin() + 12) != "WAVE") {
    return fail("not a RIFF/WAVE file");
  }
  // The RIFF size counts what follows its own 8-byte header. The subtraction cannot wrap, since at
  // least 12 bytes are known to be there.
  if (Le(bytes, 4, 4) != bytes.size() - 8) return fail("RIFF size does not match the file");
  bool haveFormat = false;
  std::size_t at = 12;
  // A chunk header takes 8 bytes; a shorter tail ends the walk and is reported as having no data
  // chunk.
  while (at + 8 <= bytes.size()) {
    std::string id(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at) + 4);
    std::size_t size = Le(bytes, at + 4, 4);
    std::size_t body = at + 8;
    // Once this holds, the branches below may index anywhere inside the chunk's body.
    if (body + size > bytes.size()) return fail("chunk '" + id + "' runs past the end");
    if (id == "fmt ") {
      // The fields read below fill exactly 16 bytes. A longer fmt chunk is accepted and its extra
      // bytes are stepped over.
      if (size < 16) return fail("fmt chunk too short");
      std::uint32_t format = Le(bytes, body, 2), channels = Le(bytes, body + 2, 2), rate = Le(bytes, body + 4, 4),
                    byteRate = Le(bytes, body + 8, 4), blockAlign = Le(bytes, body + 12, 2),
                    bits = Le(bytes, body + 14, 2);
      if (format != 1 || channels != 1 || rate != 44100 || bits != 16) return fail("not 16-bit PCM mono 44100 Hz");
      // Both follow from the format just checked: one channel of 2 bytes is a block of 2, and
      // 44100 blocks a second make 88200 bytes.
      if (blockAlign != 2 || byteRate != 88200) return fail("block align or byte rate inconsistent");
      haveFormat = true;
    } else if (id == "data") {
      // Samples are decoded as 16-bit mono, so the format must have been confirmed before they are
      // touched.
      if (!haveFormat) return fail("data before fmt");
      if (size % 2 != 0) return fail("odd data size");
      clip.samples.resize(size / 2);
      for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        // The shift binds tighter than the or, and both work on ints; the cast then brings the
        // sign back. FF FF is 65535 as an int and -1 as a sample.
        clip.samples[i] = static_cast<std::int16_t>(bytes[body + 2 * i] | bytes[body + 2 * i + 1] << 8);
      }
      return clip;
    }
    // Chunks start on even offsets, so an odd size is followed by one padding byte: a body of 5
    // bytes moves on by 6.
    at = body + size + size % 2;
  }
  return fail("no data chunk");
}

// Each line is a name and a length in seconds. A name standing alone keeps the length -1, which no
// clip can match. A file that cannot be opened gives an empty map, and the fixture's SetUp reports
// that.
std::map<std::string, double> ReadManifest(const fs::path& path, std::vector<std::string>& duplicates) {
  std::map<std::string, double> seconds;
  std::ifstream file(path);
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream fields(line);
    std::string name;
    double length = -1;
    fields >> name >> length;
    // The first entry of a name wins; a repeat leaves the map alone and is only noted.
    if (!seconds.emplace(name, length).second) duplicates.push_back(name);
  }
  return seconds;
}

// Returns the synthesiser's exit code, or -1 if it did not exit normally, a value no exit code can
// take. The quotes keep paths with spaces in one piece.
int RunSynth(const fs::path& outDir) {
  std::string command = std::string("'") + VANTOR_SYNTH_PATH + "' '" + outDir.string() + "' 2>/dev/null";
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// mkdtemp replaces the X's in the string itself, so the pattern must be writable and holds the
// real path afterwards. The result is an empty path when no folder could be made.
fs::path FreshFolder() {
  std::string pattern = (fs::temp_directory_path() / "vantor-synth-test-XXXXXX").string();
  return mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
}

// The average jump between neighbouring samples: 0, 10, 4 has steps of 10 and 6 and gives 8. It
// divides by the number of steps, so it needs at least two samples.
double MeanAbsoluteStep(const std::vector<std::int16_t>& samples) {
  double sum = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) sum += std::abs(samples[i] - samples[i - 1]);
  return sum / static_cast<double>(samples.size() - 1);
}

class SynthesisedSounds : public ::testing::Test {
 protected:
  // The manifest is read once for the whole suite and shared by its tests, which only read it.
  static void SetUpTestSuite() {
    manifest = new std::map<std::string, double>(ReadManifest(soundDir / "sounds.txt", duplicatesInManifest));
  }
  static void TearDownTestSuite() { delete manifest; }
  // A fatal failure here keeps the test body from running. Without it, the loops over an empty
  // manifest would pass having checked nothing.
  void SetUp() override { ASSERT_FALSE(manifest->empty()) << "no manifest in " << soundDir; }

  static std::vector<std::string> AllNames() {
    std::vector<std::string> names = EFFECT_NAMES;
    names.insert(names.end(), MUSIC_NAMES.begin(), MUSIC_NAMES.end());
    return names;
  }
  static WavClip Clip(const std::string& name) { return ReadWav(soundDir / (name + ".wav")); }

  static inline const fs::path soundDir = VANTOR_SOUND_DIR;
  static inline std::map<std::string, double>* manifest = nullptr;
  static inline std::vector<std::string> duplicatesInManifest;
};

TEST_F(SynthesisedSounds, ManifestListsExactlyTheClipsInTheFolderAndEveryNameTheGamePlays) {
  // front() is evaluated only when the expectation fails, and then there is at least one
  // duplicate.
  EXPECT_TRUE(duplicatesInManifest.empty()) << "listed twice: " << duplicatesInManifest.front();
  std::set<std::string> wavFiles;
  for (const auto& entry : fs::directory_iterator(soundDir)) {
    if (entry.path().extension() == ".wav") wavFiles.insert(entry.path().stem().string());
  }
  std::set<std::string> listed;
  for (const auto& [name, seconds] : *manifest) listed.insert(name);
  // Comparing whole sets catches both a clip the manifest leaves out and an entry without a clip.
  EXPECT_EQ(listed, wavFiles);
  for (const std::string& name : AllNames()) EXPECT_TRUE(listed.count(name)) << "no clip for \"" << name << "\"";
}

TEST_F(SynthesisedSounds, EveryClipIsValidPcmWhoseLengthMatchesTheManifest) {
  for (const auto& [name, seconds] : *manifest) {
    WavClip clip = Clip(name);
    ASSERT_EQ(clip.problem, "") << name;
    EXPECT_FALSE(clip.samples.empty()) << name;
    // One sample lasts about 23 microseconds, so this tolerance lets the manifest differ by less
    // than a single sample.
    EXPECT_NEAR(clip.Seconds(), seconds, 1e-6) << name;
  }
}

TEST_F(SynthesisedSounds, EffectsAreShortAndMusicLoopsLastEightToSixteenSeconds) {
  for (const std::string& name : EFFECT_NAMES) EXPECT_LE(Clip(name).Seconds(), 1.5) << name;
  for (const std::string& name : MUSIC_NAMES) {
    double seconds = Clip(name).Seconds();
    EXPECT_GE(seconds, 8.0) << name;
    EXPECT_LE(seconds, 16.0) << name;
  }
}

// Mastered to -1 dBFS: loud enough to be heard at the game's volumes, never clipped, so
// several effects at once leave the mixer room.
TEST_F(SynthesisedSounds, EveryClipPeaksJustBelowFullScale) {
  // The window around -1 dBFS runs from about 27570 to about 29542; -1 dB itself is about 29204.
  const double ceiling = FULL_SCALE * std::pow(10.0, -0.9 / 20.0);
  const double floor = FULL_SCALE * std::pow(10.0, -1.5 / 20.0);
  for (const std::string& name : AllNames()) {
    WavClip clip = Clip(name);
    int peak = 0;
    for (std::int16_t sample : clip.samples) peak = std::max(peak, std::abs(static_cast<int>(sample)));
    EXPECT_LE(peak, ceiling) << name;
    EXPECT_GE(peak, floor) << name;
  }
}

// An offset wastes headroom and thumps when a voice starts or stops.
TEST_F(SynthesisedSounds, NoClipCarriesADcOffset) {
  for (const std::string& name : AllNames()) {
    WavClip clip = Clip(name);
    double sum = 0, squares = 0;
    for (std::int16_t sample : clip.samples) {
      sum += sample;
      squares += static_cast<double>(sample) * sample;
    }
    double count = static_cast<double>(clip.samples.size());
    double mean = sum / count, rms = std::sqrt(squares / count);
    // The limit follows the clip's own loudness: an rms of 8000 allows a mean of 80. A clip
    // without samples divides zero by zero, and the comparison with the resulting NaN fails.
    EXPECT_LE(std::abs(mean), 0.01 * rms) << name << ": mean " << mean << ", rms " << rms;
  }
}

// A voice that starts or stops away from zero clicks, however soft the sound itself.
TEST_F(SynthesisedSounds, EffectsStartAndEndOnSilence) {
  // Integer division gives 327, about one percent of full scale.
  const int nearZero = FULL_SCALE / 100;
  for (const std::string& name : EFFECT_NAMES) {
    WavClip clip = Clip(name);
    ASSERT_FALSE(clip.samples.empty()) << name;
    EXPECT_LE(std::abs(clip.samples.front()), nearZero) << name;
    EXPECT_LE(std::abs(clip.samples.back()), nearZero) << name;
  }
}

// Played on loop, the last sample is followed by the first: that step must look like any
// other step of the music, not like a cut.
TEST_F(SynthesisedSounds, MusicLoopsJoinWithoutAClick) {
  for (const std::string& name : MUSIC_NAMES) {
    WavClip clip = Clip(name);
    ASSERT_GT(clip.samples.size(), 2u) << name;
    // Samples are widened to int before the subtraction, so even a jump across the full range does
    // not overflow.
    double seam = std::abs(clip.samples.front() - clip.samples.back());
    double typical = MeanAbsoluteStep(clip.samples);
    // Measured against the music itself: with an average step of 200, the seam may be up to 600.
    EXPECT_LE(seam, 3.0 * typical) << name << ": seam step " << seam << ", typical step " << typical;
  }
}

TEST_F(SynthesisedSounds, AnotherRunWritesTheSameBytes) {
  fs::path again = FreshFolder();
  ASSERT_EQ(RunSynth(again), 0);
  std::size_t compared = 0;
  for (const auto& entry : fs::directory_iterator(soundDir)) {
    fs::path other = again / entry.path().filename();
    ASSERT_TRUE(fs::exists(other)) << entry.path().filename();
    // Comparing inside EXPECT_TRUE makes a failure name the file instead of printing its bytes.
    EXPECT_TRUE(ReadBytes(entry.path()) == ReadBytes(other)) << entry.path().filename() << " differs";
    ++compared;
  }
  // The loop has shown that every file of the build exists in the new folder; equal counts show
  // that the new run wrote nothing more.
  EXPECT_EQ(compared, static_cast<std::size_t>(std::distance(fs::directory_iterator(again), fs::directory_iterator())));
  fs::remove_all(again);
}

// The build must stop, not ship a game without sounds, when the folder cannot be made.
TEST(SynthCommandLine, FailsWhenTheOutputFolderCannotBeCreated) {
  fs::path folder = FreshFolder();
  // A regular file stands where a parent folder would have to be, so creating the path fails
  // whatever rights the user has. The temporary stream closes at the end of the statement, before
  // the synthesiser runs.
  std::ofstream(folder / "occupied") << "a file, not a folder";
  EXPECT_NE(RunSynth(folder / "occupied" / "Sounds"), 0);
  fs::remove_all(folder);
}

}  // namespace
