/*
 * Saves pixels as PNG by two routes. A surface goes straight to SDL_image, while a renderer's
 * output is first read back into a temporary RGB24 surface and encoded here. The encoder gathers
 * the rows, deflates them as one block with zlib and wraps the result in PNG chunks, building the
 * whole file in memory before it opens the output path.
 */
#include "platform/backend/raster/PngWriter.h"

#include <SDL_image.h>
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <vector>

#include "platform/engine/Debug.h"

namespace raster {

namespace {

// PNG stores its integers with the highest byte first, whatever the machine's own order: 258
// becomes 0, 0, 1, 2.
void PutBigEndian(std::vector<unsigned char>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(value >> shift));
}

// A chunk is length, type, data and checksum. The length counts the data alone, but the checksum
// also covers the four type bytes, so start is taken after the length is written.
void PutChunk(std::vector<unsigned char>& out, const char type[4], const unsigned char* data, std::size_t size) {
  PutBigEndian(out, static_cast<std::uint32_t>(size));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data, data + size);
  PutBigEndian(out, static_cast<std::uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(size + 4))));
}

// A picture of the screen is written while the player waits for the share sheet, so it is
// compressed for speed (24-bit RGB, no filter, the fastest deflate) rather than for size.
bool WriteFastRgbPng(const std::string& path, int width, int height, const unsigned char* rgb, int pitch) {
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
  std::vector<unsigned char> raw;
  // Each row takes one filter byte besides its pixels: 100 by 50 pixels need 301 * 50 = 15050
  // bytes.
  raw.reserve((rowBytes + 1) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // no filter
    // Rows are stepped by pitch because a surface may pad them: 5 pixels fill 15 bytes, yet the
    // next row can start at 16. The padding must not reach the file.
    const unsigned char* row = rgb + static_cast<std::ptrdiff_t>(y) * pitch;
    raw.insert(raw.end(), row, row + rowBytes);
  }
  // compressBound gives the worst case for the buffer; compress2 then lowers packedSize to the
  // bytes really used, and only those go into IDAT.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<unsigned char> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_SPEED) != Z_OK)
    return false;

  std::vector<unsigned char> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<unsigned char> header;
  PutBigEndian(header, static_cast<std::uint32_t>(width));
  PutBigEndian(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter set, no interlace
  PutChunk(png, "IHDR", header.data(), header.size());
  PutChunk(png, "IDAT", packed.data(), packedSize);
  PutChunk(png, "IEND", nullptr, 0);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  return static_cast<bool>(out);
}

}  // namespace

bool SavePng(SDL_Surface* surface, const std::string& path) {
  if (surface && IMG_SavePNG(surface, path.c_str()) == 0) return true;
  engine::Debug::LogWarning("cannot write " + path + ": " + (surface ? IMG_GetError() : "no surface"));
  return false;
}

bool SavePng(SDL_Renderer* renderer, const std::string& path) {
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0 || width <= 0 || height <= 0) {
    engine::Debug::LogWarning("cannot write " + path + ": " + SDL_GetError());
    return false;
  }
  SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24);
  bool written = false;
  if (pixels && SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, pixels->pixels, pixels->pitch) == 0) {
    written = WriteFastRgbPng(path, width, height, static_cast<const unsigned char*>(pixels->pixels), pixels->pitch);
    if (!written) engine::Debug::LogWarning("cannot write " + path);
  } else {
    engine::Debug::LogWarning("cannot read the frame back for " + path + ": " + SDL_GetError());
  }
  // Reached on failure too; SDL_FreeSurface accepts a null surface.
  SDL_FreeSurface(pixels);
  return written;
}

}  // namespace raster
