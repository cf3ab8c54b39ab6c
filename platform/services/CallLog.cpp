/*
 * Keeps a bounded queue of call records and counts the unread ones at its end, which TakeNew
 * copies out without removing them.
 */
#include "platform/services/CallLog.h"

#include "platform/engine/World.h"

namespace services {

CallLog& CallLog::Current() { return engine::World::Current().Extension<CallLog>(); }

void CallLog::Add(engine::Json entry) {
  entries_.push_back(std::move(entry));
  // Capped like the queue: after 300 unread calls both stand at 256, so TakeNew cannot reach back
  // past the first entry.
  if (unread_ < kKept) ++unread_;
  while (entries_.size() > kKept) entries_.pop_front();
}

std::vector<engine::Json> CallLog::TakeNew() {
  std::vector<engine::Json> fresh(entries_.end() - static_cast<std::ptrdiff_t>(unread_), entries_.end());
  unread_ = 0;
  return fresh;
}

}  // namespace services
