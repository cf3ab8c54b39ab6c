#pragma once
// Encodes a clip as a canonical WAV file: 16-bit PCM, mono, 44.1 kHz, a 44-byte header. No
// dither, so the same samples always give the same bytes.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/synth/AudioFormat.h"

namespace synth {

std::vector<std::uint8_t> EncodeWav(const Signal& samples);
// False when the file cannot be written.
bool WriteWav(const std::string& path, const Signal& samples);

}  // namespace synth
