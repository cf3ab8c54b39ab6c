#pragma once
// Damaged input makes the readers log a line for each problem; over millions of inputs those
// lines would cost more than the reading, so a fuzz target runs in a world whose log goes
// nowhere.

#include <memory>
#include <string>

#include "platform/engine/Platform.h"
#include "platform/engine/World.h"

namespace fuzz {

class QuietPlatform : public engine::NullPlatform {
 public:
  void Log(engine::LogLevel, const std::string&) override {}
};

inline void QuietLogs() {
  static const bool made = (engine::World::Create({}, std::make_unique<QuietPlatform>()), true);
  (void)made;
}

}  // namespace fuzz
