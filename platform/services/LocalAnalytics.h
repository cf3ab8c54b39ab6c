#pragma once
// Analytics that keep what they collect on the device: once collection is enabled, events go
// as JSON lines into a file in the persistent-data folder, which never grows past its cap
// (the older half is dropped first). Nothing is sent anywhere. The dependency check always
// finds what it needs and reports so in the next frame.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/services/Analytics.h"

namespace engine {
class World;
}

namespace services {

class LocalAnalytics : public Analytics {
 public:
  static constexpr const char* kFileName = "analytics-events.jsonl";
  static constexpr std::uintmax_t kMaxBytes = 64 * 1024;

  // folder: where the events file lives; now: the wall clock in seconds since 1970.
  LocalAnalytics(engine::World& world, std::string folder, std::function<std::int64_t()> now);

  bool collecting() const { return collecting_; }
  std::string filePath() const;
  // Appends one event when collecting; returns whether it was written.
  bool LogEvent(const std::string& name);

 protected:
  void DoCheckAndFixDependencies(CheckDone done) override;
  void DoSetAnalyticsCollectionEnabled(bool enabled) override;

 private:
  void KeepUnderCap();

  engine::World& world_;
  std::string folder_;
  std::function<std::int64_t()> now_;
  bool collecting_ = false;
  bool sessionLogged_ = false;
};

}  // namespace services
