#pragma once
// The world runs one frame at a time: it owns every object, delivers the lifecycle calls in
// order, advances time, runs the repeating timers, the frame hooks (the tween library) and
// the background tasks, and at the end of the frame destroys what was marked and loads the
// scene that was asked for. There is one current world; tests make a fresh one per case.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Platform.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

namespace engine {

struct WorldConfig {
  std::string persistentDataPath;  // writable per-app folder (preference files, saved games)
  std::string temporaryCachePath;  // scratch folder (shared screenshot)
  std::string dataPath;            // read-only data folder (sprites, sounds, text resources)
  std::string identifier = "com.blockvantor.game";
  std::optional<std::string> deviceId;  // overrides the stored random device identifier
  std::uint32_t randomSeed = 0;         // 0: seed from the platform's entropy
  bool developerKeys = false;           // the authoring keys of the play scene answer
  int screenWidth = 720;
  int screenHeight = 1280;
};

class World {
 public:
  using SceneBuilder = std::function<void()>;
  using TemplateBuilder = std::function<GameObject*()>;
  using FrameHook = std::function<void()>;

  // Makes a fresh current world; the previous one is torn down first.
  static World& Create(WorldConfig config, std::unique_ptr<Platform> platform = nullptr);
  static World& Current();
  static bool Exists();
  static void DestroyCurrent();
  ~World();

  const WorldConfig& config() const { return config_; }
  void SetScreenSize(int width, int height) {
    config_.screenWidth = width;
    config_.screenHeight = height;
  }
  Platform& platform() { return *platform_; }
  TimeState& time() { return time_; }
  InputState& input() { return input_; }
  RandomSource& random() { return random_; }

  // Advances one frame of realDeltaSeconds: lifecycle, timers, hooks, tasks, end of frame.
  void Step(float realDeltaSeconds);
  // Delivers OnApplicationPause to every live component.
  void SetApplicationPaused(bool paused);

  // Scenes and templates are registered builders, looked up by name.
  static void RegisterScene(const std::string& name, SceneBuilder builder);
  static void RegisterTemplate(const std::string& name, TemplateBuilder builder);
  static bool HasTemplate(const std::string& name);
  // Builds every registered template once at the root and shows `look` all the objects each
  // build made, then takes them apart at once: none gets a lifecycle call and the world is left
  // as it was. Backends learn from it what templates draw before any is instantiated.
  void SampleTemplates(const std::function<void(const std::vector<GameObject*>& made)>& look);
  // Loads at the end of the current frame (at once when called outside a frame). Asked for
  // from a lifecycle or pause callback, or while objects are built or destroyed, it waits for
  // the end of the next frame; asked for while the world is torn down, it is dropped. An
  // unknown name changes nothing.
  void LoadScene(const std::string& name);
  const std::string& activeScene() const { return activeScene_; }

  GameObject* CreateObject(std::string name, Transform* parent);
  GameObject* Instantiate(const std::string& templateName, Transform* parent);
  void MarkDestroy(GameObject* object);
  void MarkDestroy(Component* component);
  void KeepAcrossScenes(GameObject* object);
  GameObject* Find(const std::string& name) const;
  GameObject* FindWithTag(const std::string& tag) const;

  // Live objects in creation order (destroyed ones are gone after the frame ends).
  std::vector<GameObject*> objects() const;

  // Per-frame systems outside the component model register a hook. Input routing (the UI)
  // runs before the components' Update; the tween library after Update and the timers.
  enum class HookPhase { BeforeUpdate, AfterUpdate };
  void AddFrameHook(FrameHook hook, HookPhase phase = HookPhase::AfterUpdate);

  // A background task of the main loop: polled once a frame until it returns true.
  // It ends silently when its owner (if given) is gone.
  void StartTask(std::function<bool()> poll, Ref<Object> owner = nullptr);

  // One instance of T per world, made on first use and destroyed with the world.
  template <class T>
  T& Extension() {
    auto& slot = extensions_[std::type_index(typeid(T))];
    if (!slot) slot = std::shared_ptr<void>(new T(*this), [](void* p) { delete static_cast<T*>(p); });
    return *static_cast<T*>(slot.get());
  }

 private:
  friend class GameObject;
  friend class Component;
  World(WorldConfig config, std::unique_ptr<Platform> platform);

  struct Timer {
    Ref<Component> owner;
    std::string name;
    std::function<void()> action;
    double due = 0;   // scaled time of the next call
    float rate = 0;   // 0: call once
  };
  struct Task {
    std::function<bool()> poll;
    Ref<Object> owner;
    bool owned = false;
  };

  void AwakeAndEnable(GameObject* root);
  void DeliverAwake(Component* component);
  void RunHooks(const std::vector<FrameHook>& hooks);
  void RunStartsAndUpdates();
  void RunTimers();
  void RunTasks();
  void EndOfFrame();
  void DestroyMarked();
  void Teardown();
  void UnloadSceneObjects();
  void LoadSceneNow(const std::string& name);
  void DeliverAwaiting();
  void CollectSubtree(GameObject* root, std::vector<GameObject*>& out) const;

  WorldConfig config_;
  std::unique_ptr<Platform> platform_;
  TimeState time_;
  InputState input_;
  RandomSource random_;
  std::uint64_t nextCreationIndex_ = 1;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> keptAcrossScenes_;
  std::vector<Ref<Component>> pendingDestroyComponents_;  // Refs: a component may go with its object first
  std::vector<Timer> timers_;
  std::vector<Task> tasks_;
  std::vector<FrameHook> hooksBeforeUpdate_;
  std::vector<FrameHook> hooksAfterUpdate_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> extensions_;
  std::string activeScene_;
  std::optional<std::string> pendingScene_;
  int buildDepth_ = 0;                  // >0 while a scene or template builder runs
  int callbackDepth_ = 0;               // >0 while Awake, OnEnable or OnDisable run outside DestroyMarked
  std::vector<Component*> awaitingAwake_;
  bool inFrame_ = false;
  bool hasPendingDestroy_ = false;
  bool destroying_ = false;  // DestroyMarked is running its callbacks
  bool deliveringPause_ = false;
  bool unloadingScene_ = false;
  bool tearingDown_ = false;
};

}  // namespace engine
