/*
 * One worker thread takes jobs from a queue and leaves each result under its ticket until the
 * caller collects it. mutex_ guards the shared state, but a job runs with it unlocked, so queueing
 * and collecting need not wait for rasterising.
 */
#include "platform/backend/raster/BackgroundRasterizer.h"

#include <SDL_image.h>

namespace raster {

SDL_Surface* RasteriseSvg(const std::string& svg, int width, int height) {
  SDL_RWops* source = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  if (!source) return nullptr;
  SDL_Surface* surface = IMG_LoadSizedSVG_RW(source, width, height);
  SDL_RWclose(source);
  return surface;
}

// worker_ is the last member declared, so the mutex and queues exist before Work uses them.
BackgroundRasterizer::BackgroundRasterizer() : worker_([this] { Work(); }) {}

BackgroundRasterizer::~BackgroundRasterizer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  worker_.join();
  // A job already running at shutdown still adds its result, so this cleanup has to follow the
  // join.
  for (Finished& done : finished_)
    if (done.output.surface) SDL_FreeSurface(done.output.surface);
}

long BackgroundRasterizer::Queue(Job job) {
  long ticket = 0;
  {
    std::lock_guard lock(mutex_);
    ticket = nextTicket_++;
    jobs_.emplace_back(ticket, std::move(job));
  }
  wake_.notify_one();
  return ticket;
}

std::vector<BackgroundRasterizer::Finished> BackgroundRasterizer::TakeFinished() {
  std::lock_guard lock(mutex_);
  std::vector<Finished> taken;
  taken.swap(finished_);
  return taken;
}

void BackgroundRasterizer::WaitForAll() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void BackgroundRasterizer::Work() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (stopping_) return;
    auto [ticket, job] = std::move(jobs_.front());
    jobs_.pop_front();
    // Marks a job that has left the queue but is unfinished; without it WaitForAll could return
    // too early.
    busy_ = true;
    lock.unlock();
    Output output = job();
    if (!output.surface) output.error = SDL_GetError();
    lock.lock();
    busy_ = false;
    finished_.push_back(Finished{ticket, output});
    if (jobs_.empty()) idle_.notify_all();
  }
}

}  // namespace raster
