/*
 * Maps a WAV file and finds its sample bytes in place. Open maps the whole file, FindSamples walks
 * its chunks, and the object keeps both the mapping, which it must unmap, and a pointer into it. A
 * failure at any step gives an empty object. Moving hands the mapping over, so one object at a
 * time owns it.
 */
#include "platform/backend/sdl/MappedWave.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <utility>

namespace sdl {

namespace {
// The top byte is widened first, since shifting a promoted int by 24 could reach its sign bit.
uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
constexpr uint16_t kPcm = 1;

struct Span {
  size_t offset = 0;
  size_t size = 0;
};

// The data chunk of a little-endian PCM WAV in `format`, or an empty span.
Span FindSamples(const uint8_t* file, size_t fileSize, const WaveFormat& format) {
  if (fileSize < 12 || std::memcmp(file, "RIFF", 4) != 0 || std::memcmp(file + 8, "WAVE", 4) != 0) return {};
  bool formatMatches = false;
  for (size_t at = 12; at + 8 <= fileSize;) {
    const uint8_t* chunk = file + at;
    const size_t size = Le32(chunk + 4);
    const size_t body = at + 8;
    // The subtraction cannot wrap, because the loop condition keeps body within the file.
    if (size > fileSize - body) return {};
    if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
      const uint8_t* fmt = file + body;
      formatMatches = Le16(fmt) == kPcm && Le16(fmt + 2) == format.channels &&
                      static_cast<int>(Le32(fmt + 4)) == format.frequency && Le16(fmt + 14) == format.bitsPerSample;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      const size_t frame = static_cast<size_t>(format.channels) * (format.bitsPerSample / 8);
      // A matching fmt chunk must come before the data; an odd offset is refused because 16-bit
      // samples need even addresses.
      if (!formatMatches || frame == 0 || body % 2 != 0) return {};
      // Cuts off a partial last frame: 1003 bytes of 16-bit stereo become 1000.
      return {body, size - size % frame};
    }
    // Chunks are padded to an even length, so a size of 5 skips 6 bytes of body.
    at = body + size + size % 2;
  }
  return {};
}
}  // namespace

MappedWave MappedWave::Open(const std::string& path, const WaveFormat& format) {
  MappedWave wave;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return wave;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && info.st_size > 0) {
    const size_t fileSize = static_cast<size_t>(info.st_size);
    void* map = ::mmap(nullptr, fileSize, PROT_READ, MAP_PRIVATE, fd, 0);
    if (map != MAP_FAILED) {
      const Span span = FindSamples(static_cast<const uint8_t*>(map), fileSize, format);
      if (span.size > 0 && span.size <= UINT32_MAX) {
        wave.map_ = map;
        wave.mapSize_ = fileSize;
        wave.samples_ = static_cast<uint8_t*>(map) + span.offset;
        wave.size_ = static_cast<uint32_t>(span.size);
        // Only the header was read to find the samples; it need not stay
        // either.
        wave.Release();
      } else {
        ::munmap(map, fileSize);
      }
    }
  }
  ::close(fd);
  return wave;
}

// The member defaults are set first, so the assignment finds no old mapping to unmap.
MappedWave::MappedWave(MappedWave&& other) noexcept { *this = std::move(other); }

MappedWave& MappedWave::operator=(MappedWave&& other) noexcept {
  // Without this test a self-move would unmap the pages and keep pointing at them.
  if (this == &other) return *this;
  if (map_) ::munmap(map_, mapSize_);
  map_ = std::exchange(other.map_, nullptr);
  mapSize_ = std::exchange(other.mapSize_, 0);
  samples_ = std::exchange(other.samples_, nullptr);
  size_ = std::exchange(other.size_, 0);
  return *this;
}

MappedWave::~MappedWave() {
  if (map_) ::munmap(map_, mapSize_);
}

void MappedWave::Release() const {
  // On a private read-only file mapping this only unmaps the pages: the next
  // read faults them back in from the file.
  if (map_) ::madvise(map_, mapSize_, MADV_DONTNEED);
}

}  // namespace sdl
