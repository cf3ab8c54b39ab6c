#pragma once
// The samples of a PCM WAV file, mapped read-only from the file instead of
// copied onto the heap. Only the pages the mixer has read count as the game's
// memory, and Release() gives them back: a paused or stopped music loop then
// holds nothing, and reading it again pages it in from the file (normally still
// in the page cache) as the mixer plays, never in one stall. The file must not
// be truncated while mapped.

#include <cstddef>
#include <cstdint>
#include <string>

namespace sdl {

struct WaveFormat {
  int frequency = 0;
  int channels = 0;
  int bitsPerSample = 0;
  bool operator==(const WaveFormat&) const = default;
};

class MappedWave {
 public:
  // Maps the file's samples when it is an uncompressed WAV in `format`;
  // otherwise (another format, a broken or missing file) the result is empty
  // and the caller decodes it instead.
  static MappedWave Open(const std::string& path, const WaveFormat& format);

  MappedWave() = default;
  MappedWave(MappedWave&& other) noexcept;
  MappedWave& operator=(MappedWave&& other) noexcept;
  MappedWave(const MappedWave&) = delete;
  MappedWave& operator=(const MappedWave&) = delete;
  ~MappedWave();

  bool mapped() const { return map_ != nullptr; }
  uint8_t* samples() const { return samples_; }
  uint32_t size() const { return size_; }

  // Drops the pages read so far from the game's memory; the samples stay
  // readable.
  void Release() const;

 private:
  void* map_ = nullptr;
  size_t mapSize_ = 0;
  uint8_t* samples_ = nullptr;
  uint32_t size_ = 0;
};

}  // namespace sdl
