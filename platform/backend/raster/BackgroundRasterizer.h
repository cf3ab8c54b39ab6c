#pragma once
// Makes surfaces (SVG rasters, rendered strings) on a worker thread of its own, so that a
// panel appearing for the first time, or a scale tween reaching a new raster size, costs the
// main loop no more than a texture upload. Jobs run in the order given; finished ones wait
// until the main thread takes them. Only surfaces cross threads: textures belong to the
// renderer and are made by the caller. A library that is not thread-safe (the font one) stays
// safe as long as only one worker ever calls it.

#include <SDL.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace raster {

class BackgroundRasterizer {
 public:
  struct Output {
    SDL_Surface* surface = nullptr;  // owned by the taker; nullptr when nothing could be made
    float lineHeight = 0;            // for text: the font's line height in pixels
    std::string error;               // why there is no surface (errors are kept per thread)
  };
  struct Finished {
    long ticket = 0;
    Output output;
  };
  using Job = std::function<Output()>;

  BackgroundRasterizer();
  ~BackgroundRasterizer();
  BackgroundRasterizer(const BackgroundRasterizer&) = delete;
  BackgroundRasterizer& operator=(const BackgroundRasterizer&) = delete;

  // Queues a job; the ticket names its result.
  long Queue(Job job);
  // The jobs finished since the last call, in any order.
  std::vector<Finished> TakeFinished();
  // Waits until every queued job has finished (for a frame that must be complete).
  void WaitForAll();

 private:
  void Work();

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<std::pair<long, Job>> jobs_;
  std::vector<Finished> finished_;
  bool busy_ = false;
  bool stopping_ = false;
  long nextTicket_ = 1;
  std::thread worker_;
};

// Takes the finished jobs (all queued ones, with waitForAll) and hands each whose ticket is in
// pending to store with its key; the others were given up (a cache clear) and are freed.
template <class Key, class Store>
void DeliverFinished(BackgroundRasterizer& background, std::map<long, Key>& pending, bool waitForAll, Store store) {
  if (waitForAll) background.WaitForAll();
  for (BackgroundRasterizer::Finished& done : background.TakeFinished()) {
    auto job = pending.find(done.ticket);
    if (job == pending.end()) {
      if (done.output.surface) SDL_FreeSurface(done.output.surface);
      continue;
    }
    store(job->second, done.output);
    pending.erase(job);
  }
}

// The SVG rasterised at width x height as a 32-bit surface, or nullptr; safe on any thread.
SDL_Surface* RasteriseSvg(const std::string& svg, int width, int height);

}  // namespace raster
