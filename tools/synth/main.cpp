// vantor-synth OUTDIR: renders every clip of the catalogue to OUTDIR/<name>.wav and lists them
// with their lengths in OUTDIR/sounds.txt, the manifest the engine reads instead of the WAVs.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/synth/Catalogue.h"
#include "tools/synth/WavWriter.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vantor-synth OUTDIR\n");
    return 2;
  }
  std::filesystem::path outDir = argv[1];
  std::error_code error;
  std::filesystem::create_directories(outDir, error);
  if (error) {
    std::fprintf(stderr, "vantor-synth: cannot create %s: %s\n", outDir.string().c_str(), error.message().c_str());
    return 1;
  }
  std::string manifest;
  for (const synth::ClipRecipe& recipe : synth::Catalogue()) {
    synth::Signal clip = recipe.render();
    std::string name(recipe.name);
    auto path = (outDir / (name + ".wav")).string();
    if (!synth::WriteWav(path, clip)) {
      std::fprintf(stderr, "vantor-synth: cannot write %s\n", path.c_str());
      return 1;
    }
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.6f", static_cast<double>(clip.size()) / synth::SAMPLE_RATE);
    manifest += name + " " + seconds + "\n";
  }
  // Written last, so a manifest on disk always lists clips that are all there.
  std::ofstream list(outDir / "sounds.txt", std::ios::binary | std::ios::trunc);
  list << manifest;
  if (!list) {
    std::fprintf(stderr, "vantor-synth: cannot write %s\n", (outDir / "sounds.txt").string().c_str());
    return 1;
  }
  return 0;
}
