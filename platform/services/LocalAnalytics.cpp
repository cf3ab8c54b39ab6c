/*
 * Appends events as JSON lines to a file in the given folder and keeps that file below a size
 * limit. Enabling collection writes the session event, and each event passes through LogEvent,
 * which trims the file after a successful write. With collection off or no folder, nothing is
 * written.
 */
#include "platform/services/LocalAnalytics.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine/Debug.h"
#include "platform/engine/Json.h"
#include "platform/engine/World.h"

namespace services {

LocalAnalytics::LocalAnalytics(engine::World& world, std::string folder, std::function<std::int64_t()> now)
    : world_(world), folder_(std::move(folder)), now_(std::move(now)) {}

std::string LocalAnalytics::filePath() const { return (std::filesystem::path(folder_) / kFileName).string(); }

void LocalAnalytics::DoCheckAndFixDependencies(CheckDone done) {
  if (!done) return;
  world_.StartTask([done = std::move(done)] {
    done(DependencyStatus::Available);
    return true;
  });
}

void LocalAnalytics::DoSetAnalyticsCollectionEnabled(bool enabled) {
  // Set before logging, because LogEvent refuses events while collection is off. If the write
  // fails, sessionLogged_ stays false and the next enabling tries again.
  collecting_ = enabled;
  // One session a run, however often the menu enables collection again.
  if (enabled && !sessionLogged_) sessionLogged_ = LogEvent("session_start");
}

bool LocalAnalytics::LogEvent(const std::string& name) {
  if (!collecting_ || folder_.empty()) return false;
  const engine::Json event{{"event", name}, {"time", now_()}};
  std::ofstream out(filePath(), std::ios::app);
  out << engine::JsonRecord::ToCompact(event) << "\n";
  if (!out) {
    engine::Debug::LogWarning("analytics: cannot write " + filePath());
    return false;
  }
  // Closing flushes the new line, so the size measured next includes it.
  out.close();
  KeepUnderCap();
  return true;
}

void LocalAnalytics::KeepUnderCap() {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(filePath(), error);
  if (error || size <= kMaxBytes) return;
  std::ifstream in(filePath());
  std::stringstream all;
  all << in.rdbuf();
  const std::string text = all.str();
  // Keep whole lines from the middle on.
  std::size_t from = text.find('\n', text.size() / 2);
  // In a text of 100 bytes with the first newline from the middle at 57, bytes 58 to 99 stay. With
  // no newline there, the file is emptied, since no whole line could be kept.
  from = from == std::string::npos ? text.size() : from + 1;
  std::ofstream(filePath(), std::ios::trunc) << text.substr(from);
}

}  // namespace services
