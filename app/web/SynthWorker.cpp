// The sound synthesiser as a worker of the page: it renders every clip of the catalogue and
// posts each one's samples as soon as it is done, so the page fetches no recorded audio and
// the game's first frame does not wait for sound.
#include <emscripten.h>

#include <string>

#include "tools/synth/AudioFormat.h"
#include "tools/synth/Catalogue.h"

EM_JS(void, PostClip, (const char* name, const float* samples, int count, int rate), {
  var copy = HEAPF32.slice(samples >> 2, (samples >> 2) + count);
  postMessage({ name: UTF8ToString(name), rate: rate, samples: copy }, [copy.buffer]);
});

EM_JS(void, PostDone, (), { postMessage({ done: true }); });

int main() {
  for (const synth::ClipRecipe& recipe : synth::Catalogue()) {
    const synth::Signal clip = recipe.render();
    const std::string name(recipe.name);
    PostClip(name.c_str(), clip.data(), static_cast<int>(clip.size()), synth::SAMPLE_RATE);
  }
  PostDone();
  return 0;
}
