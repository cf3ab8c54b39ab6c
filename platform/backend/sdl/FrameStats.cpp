/*
 * Collects the timings of a run. A frame goes through BeginFrame, NoteScene, WorkDone and EndFrame
 * in that order, and the per-frame lists grow in step, so entries at one index belong to the same
 * frame; ToJson writes them all out.
 */
#include "platform/backend/sdl/FrameStats.h"

#include <sys/resource.h>
#include <time.h>

#include "platform/engine/Json.h"

namespace sdl {

double FrameStats::ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double FrameStats::PeakResidentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux reports kilobytes
}

void FrameStats::BeginFrame() {
  frameStart_ = std::chrono::steady_clock::now();
  if (!keepFrames_) return;
  frameCpuStart_ = ThreadCpuSeconds();
  // A frame abandoned when the window closes gets a start but no work or CPU time, so this list
  // can end one entry longer.
  startSeconds_.push_back(std::chrono::duration<double>(frameStart_ - programStart_).count());
}

void FrameStats::WorkDone() {
  if (!keepFrames_) return;
  workMs_.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart_).count());
}

void FrameStats::EndFrame() {
  if (keepFrames_) cpuMs_.push_back((ThreadCpuSeconds() - frameCpuStart_) * 1000);
  // Taken even when the lists are off; the -1 start value lets only the first finished frame set
  // it.
  if (firstFrameSeconds_ < 0)
    firstFrameSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - programStart_).count();
}

void FrameStats::NoteScene(const std::string& scene) {
  if (!keepFrames_ || startSeconds_.empty()) return;
  if (!sceneLoads_.empty() && sceneLoads_.back().scene == scene) return;
  // The frame is the index of the latest start: after three BeginFrame calls the load is noted at
  // 2.
  sceneLoads_.push_back({startSeconds_.size() - 1, scene});
}

std::string FrameStats::ToJson() const {
  engine::Json json;
  json["firstFrameSeconds"] = firstFrameSeconds_;
  json["peakResidentMegabytes"] = PeakResidentMegabytes();
  json["frameCpuMs"] = cpuMs_;
  json["frameWorkMs"] = workMs_;
  json["frameStartSeconds"] = startSeconds_;
  engine::Json loads = engine::Json::array();
  for (const SceneLoad& load : sceneLoads_) loads.push_back(engine::Json{{"frame", load.frame}, {"scene", load.scene}});
  json["sceneLoads"] = loads;
  return json.dump();
}

}  // namespace sdl
