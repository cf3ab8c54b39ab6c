#pragma once
// Analytics as the game uses it: the start-up check of the toolkit's dependencies (which ends
// in a later frame with a status) and the switch that enables collection. The public calls
// record themselves in the CallLog; an implementation supplies the Do* operations.

#include <functional>

namespace services {

enum class DependencyStatus { Available, UnavailableDisabled, UnavailableMissing, UnavailableOther };

class Analytics {
 public:
  using CheckDone = std::function<void(DependencyStatus status)>;
  virtual ~Analytics() = default;
  void CheckAndFixDependencies(CheckDone done);
  void SetAnalyticsCollectionEnabled(bool enabled);

 protected:
  virtual void DoCheckAndFixDependencies(CheckDone done) = 0;
  virtual void DoSetAnalyticsCollectionEnabled(bool enabled) = 0;
};

}  // namespace services
