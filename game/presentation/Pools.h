#pragma once
// The generic pool of short-lived effect objects (bursts of cleared cells, the explosion, the
// single-fit marker). Despite the name it reuses nothing: every request makes a fresh copy of
// the template with that name under the pool, and every give-back destroys the copy, at once or
// after a delay on real time. Objects whose name is not one of the templates are left alone.

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"

class Pools : public engine::Component {
 public:
  static inline Pools* instance = nullptr;

  // Names of the registered templates this pool may make.
  std::vector<std::string> objectPrefabs;

  // A new copy of the first template named objectType (exact, case-sensitive), or nullptr.
  engine::GameObject* GetObjectForType(const std::string& objectType);
  // Destroys obj after time seconds of real time (at once for 0), if it came from a template.
  void PoolObject(engine::GameObject* obj, float time);

  void Awake() override;
  void OnDestroy() override;

 private:
  bool IsTemplateName(const std::string& name) const;
};
