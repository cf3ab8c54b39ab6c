// WAV samples mapped from their file: only an uncompressed file in the mixer's
// own format maps (anything else is left to the decoder, and still plays), and
// the samples read the same after their pages were given back.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/backend/sdl/MappedWave.h"
#include "platform/backend/sdl/SdlMixer.h"

namespace {

// 44100 Hz, one channel, 16 bits: what a file's fmt chunk must say for it to map.
const sdl::WaveFormat kMixer{44100, 1, 16};

// Lowest byte first, as RIFF stores numbers, whatever the host's own order: 1000 becomes E8 03 00
// 00.
void Put32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>(value >> (8 * i) & 0xff);
}
void Put16(std::string& out, uint16_t value) {
  out += static_cast<char>(value & 0xff);
  out += static_cast<char>(value >> 8);
}

// The size field counts the body without its padding. A body of odd length gets a zero byte after
// it, so the next chunk starts at an even offset: "odd" has size 3 and takes 8 + 3 + 1 = 12 bytes.
std::string Chunk(const std::string& id, const std::string& body) {
  std::string out = id;
  Put32(out, static_cast<uint32_t>(body.size()));
  out += body;
  if (body.size() % 2) out += '\0';
  return out;
}

std::string Fmt(uint16_t tag, uint16_t channels, uint32_t frequency, uint16_t bits) {
  std::string body;
  Put16(body, tag);
  Put16(body, channels);
  Put32(body, frequency);
  // Bytes per second, then bytes per sample frame: 88200 and 2 for 44100 Hz, one channel, 16 bits.
  Put32(body, frequency * channels * bits / 8);
  Put16(body, static_cast<uint16_t>(channels * bits / 8));
  Put16(body, bits);
  return Chunk("fmt ", body);
}

std::string Riff(const std::string& chunks) {
  std::string out = "RIFF";
  // The size covers the four bytes of "WAVE" and the chunks, but not "RIFF" or the size field
  // itself.
  Put32(out, static_cast<uint32_t>(4 + chunks.size()));
  return out + "WAVE" + chunks;
}

// The pattern repeats only every 256 bytes, so samples read from a slightly wrong offset do not
// match. A shorter run is a prefix of a longer one, which lets the 1001-byte case be compared with
// the 1000-byte samples.
std::string Samples(size_t bytes) {
  std::string out;
  for (size_t i = 0; i < bytes; ++i) out += static_cast<char>(i * 7 + 3);
  return out;
}

class MappedWaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folder.
    folder_ = std::filesystem::temp_directory_path() / ("mapped-wave-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string Write(const std::string& name, const std::string& bytes) {
    std::string path = (folder_ / name).string();
    // The unnamed stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  std::filesystem::path folder_;
};

TEST_F(MappedWaveTest, OnlyPcmInTheMixersFormatMaps) {
  const std::string samples = Samples(1000);
  struct Case {
    const char* name;
    std::string file;
    size_t mappedBytes;  // 0: left to the decoder
  };
  const std::string data = Chunk("data", samples);
  std::string truncated = Riff(Fmt(1, 1, 44100, 16) + data);
  // The last 10 sample bytes go while the headers still claim all 1000, so the data chunk runs
  // past the end of the file.
  truncated.resize(truncated.size() - 10);
  const std::vector<Case> cases = {
      {"plain", Riff(Fmt(1, 1, 44100, 16) + data), 1000},
      {"other chunks first", Riff(Chunk("LIST", "odd") + Fmt(1, 1, 44100, 16) + Chunk("fact", "1234") + data), 1000},
      {"half a sample at the end", Riff(Fmt(1, 1, 44100, 16) + Chunk("data", Samples(1001))), 1000},
      {"stereo", Riff(Fmt(1, 2, 44100, 16) + data), 0},
      {"another rate", Riff(Fmt(1, 1, 22050, 16) + data), 0},
      {"8-bit", Riff(Fmt(1, 1, 44100, 8) + data), 0},
      {"compressed", Riff(Fmt(2, 1, 44100, 16) + data), 0},
      {"data before its format", Riff(data + Fmt(1, 1, 44100, 16)), 0},
      {"data cut short", truncated, 0},
      {"no samples", Riff(Fmt(1, 1, 44100, 16) + Chunk("data", "")), 0},
      {"not a wave", "RIFF\x04\0\0\0AVI ", 0},
      {"empty file", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case overwrites the same clip.wav; the previous case's wave has gone out of scope by
    // then.
    sdl::MappedWave wave = sdl::MappedWave::Open(Write("clip.wav", c.file), kMixer);
    ASSERT_EQ(wave.mapped(), c.mappedBytes > 0);
    if (!wave.mapped()) continue;
    ASSERT_EQ(wave.size(), c.mappedBytes);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(wave.samples()), wave.size()),
              samples.substr(0, c.mappedBytes));
  }
  // A file that is not there gives an unmapped wave too, not an exception.
  EXPECT_FALSE(sdl::MappedWave::Open((folder_ / "missing.wav").string(), kMixer).mapped());
}

TEST_F(MappedWaveTest, SamplesReadTheSameAfterTheirPagesWereGivenBack) {
  // The headers take 44 bytes, so with 4096-byte pages the samples fill two whole pages and parts
  // of two others.
  const std::string samples = Samples(3 * 4096 + 100);
  sdl::MappedWave wave =
      sdl::MappedWave::Open(Write("loop.wav", Riff(Fmt(1, 1, 44100, 16) + Chunk("data", samples))), kMixer);
  ASSERT_TRUE(wave.mapped());
  // Asks for the pointer and size anew and copies every byte, so each call touches all the pages.
  const auto read = [&] { return std::string(reinterpret_cast<const char*>(wave.samples()), wave.size()); };
  ASSERT_EQ(read(), samples);
  wave.Release();
  EXPECT_EQ(read(), samples);
  // A moved wave keeps the mapping; the emptied one no longer has it.
  sdl::MappedWave moved = std::move(wave);
  EXPECT_FALSE(wave.mapped());
  moved.Release();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(moved.samples()), moved.size()), samples);
}

TEST_F(MappedWaveTest, AClipTheMixerCannotMapIsDecodedAndPlays) {
  // Must be set before the mixer opens its audio device.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  sdl::SdlMixer mixer;
  ASSERT_TRUE(mixer.open());
  // Two channels at 22050 Hz differ from the mixer's format, so this clip takes the decoder's way.
  // 88200 bytes at 4 bytes a frame last one second, long enough to be still playing at the checks
  // below.
  const engine::AudioClip stereo{"stereo",
                                 Write("stereo.wav", Riff(Fmt(1, 2, 22050, 16) + Chunk("data", Samples(88200)))), 1};
  const int voice = mixer.Play(stereo, 1, false);
  ASSERT_GT(voice, 0);
  EXPECT_TRUE(mixer.IsPlaying(voice));
  mixer.Pause(voice, true);
  mixer.Pause(voice, false);
  EXPECT_TRUE(mixer.IsPlaying(voice));
}

}  // namespace
