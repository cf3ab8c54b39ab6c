#pragma once
// What a run of the desktop loop cost, for the benchmark: the time from the program's start
// to its first presented frame, each frame's main-thread CPU time and the wall time of its
// work (events, the world's step, the draw list and its rasterising; not the wait in the
// present or the pacer's sleep), the frames in which a scene was loaded, and the peak resident
// memory. The per-frame lists grow by a
// few bytes a frame, so they are kept only for runs that asked for them (a game left open for
// a day would otherwise hold a hundred megabytes of them).

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace sdl {

class FrameStats {
 public:
  FrameStats(std::chrono::steady_clock::time_point programStart, bool keepFrames)
      : programStart_(programStart), keepFrames_(keepFrames) {}

  void BeginFrame();
  void WorkDone();  // just before the present
  void EndFrame();
  // The scene shown after this frame's step; a change of name marks the frame as a scene load.
  void NoteScene(const std::string& scene);

  double firstFrameSeconds() const { return firstFrameSeconds_; }
  const std::vector<double>& frameCpuMs() const { return cpuMs_; }
  const std::vector<double>& frameWorkMs() const { return workMs_; }
  // When each frame began, in seconds since the program's start.
  const std::vector<double>& frameStartSeconds() const { return startSeconds_; }
  struct SceneLoad {
    std::size_t frame;
    std::string scene;
  };
  const std::vector<SceneLoad>& sceneLoads() const { return sceneLoads_; }
  static double PeakResidentMegabytes();

  // A JSON object with the figures and the per-frame lists.
  std::string ToJson() const;

 private:
  static double ThreadCpuSeconds();

  std::chrono::steady_clock::time_point programStart_;
  std::chrono::steady_clock::time_point frameStart_;
  double frameCpuStart_ = 0;
  double firstFrameSeconds_ = -1;
  bool keepFrames_;
  std::vector<double> cpuMs_, workMs_, startSeconds_;
  std::vector<SceneLoad> sceneLoads_;
};

}  // namespace sdl
