/*
 * Builds the whole WAV image in memory, header first and then the samples, and writes it to disk
 * in one go. Both sizes in the header come from the sample count, so nothing is patched
 * afterwards.
 */
#include "tools/synth/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace synth {
namespace {

constexpr std::uint16_t CHANNELS = 1;
constexpr std::uint16_t BITS_PER_SAMPLE = 16;
constexpr std::uint16_t BYTES_PER_FRAME = CHANNELS * BITS_PER_SAMPLE / 8;

// Holds a reference to the caller's vector, which must outlive it.
class LittleEndianBytes {
 public:
  explicit LittleEndianBytes(std::vector<std::uint8_t>& out) : out_(out) {}
  void Tag(const char (&fourCharacters)[5]) {
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>(fourCharacters[i]));
  }
  void U16(std::uint16_t value) {
    out_.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out_.push_back(static_cast<std::uint8_t>(value >> 8));
  }
  void U32(std::uint32_t value) {
    // Low half first: 0x12345678 goes out as 78 56 34 12.
    U16(static_cast<std::uint16_t>(value & 0xFFFF));
    U16(static_cast<std::uint16_t>(value >> 16));
  }

 private:
  std::vector<std::uint8_t>& out_;
};

std::int16_t ToPcm16(float sample) {
  // Clamping comes first so the cast cannot overflow: 1.5 becomes 32767 and -1.5 becomes -32767.
  double scaled = std::round(static_cast<double>(std::clamp(sample, -1.0f, 1.0f)) * 32767.0);
  return static_cast<std::int16_t>(scaled);
}

}  // namespace

std::vector<std::uint8_t> EncodeWav(const Signal& samples) {
  auto dataBytes = static_cast<std::uint32_t>(samples.size() * BYTES_PER_FRAME);
  std::vector<std::uint8_t> bytes;
  bytes.reserve(44 + dataBytes);
  LittleEndianBytes out(bytes);
  out.Tag("RIFF");
  // Counts the bytes after this field, so 44 less the first 8, plus the data: two samples give 40.
  out.U32(36 + dataBytes);
  out.Tag("WAVE");
  out.Tag("fmt ");
  out.U32(16);
  out.U16(1);  // PCM
  out.U16(CHANNELS);
  out.U32(SAMPLE_RATE);
  out.U32(SAMPLE_RATE * BYTES_PER_FRAME);
  out.U16(BYTES_PER_FRAME);
  out.U16(BITS_PER_SAMPLE);
  out.Tag("data");
  out.U32(dataBytes);
  for (float sample : samples) out.U16(static_cast<std::uint16_t>(ToPcm16(sample)));
  return bytes;
}

bool WriteWav(const std::string& path, const Signal& samples) {
  auto bytes = EncodeWav(samples);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open also ends up here, because write does nothing on a failed stream.
  return static_cast<bool>(file);
}

}  // namespace synth
