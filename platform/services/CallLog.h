#pragma once
// Every call the game makes into a platform service, in order, as a small JSON record
// ({"call": name, and what it carried}). Tools read it to see what the game asked of the
// services; it keeps only the newest entries, so a long run does not grow it.

#include <cstddef>
#include <deque>
#include <vector>

#include "platform/engine/Json.h"

namespace engine {
class World;
}

namespace services {

class CallLog {
 public:
  static constexpr std::size_t kKept = 256;

  explicit CallLog(engine::World&) {}
  static CallLog& Current();

  void Add(engine::Json entry);
  // The entries added since the last call.
  std::vector<engine::Json> TakeNew();
  const std::deque<engine::Json>& entries() const { return entries_; }

 private:
  std::deque<engine::Json> entries_;
  std::size_t unread_ = 0;
};

}  // namespace services
