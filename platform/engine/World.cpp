#include "platform/engine/World.h"

#include <algorithm>
#include <cassert>
#include <random>
#include <unordered_set>

#include "platform/engine/Debug.h"

namespace engine {

namespace {
std::unique_ptr<World>& CurrentSlot() {
  static std::unique_ptr<World> current;
  return current;
}
std::map<std::string, World::SceneBuilder>& SceneRegistry() {
  static std::map<std::string, World::SceneBuilder> scenes;
  return scenes;
}
std::map<std::string, World::TemplateBuilder>& TemplateRegistry() {
  static std::map<std::string, World::TemplateBuilder> templates;
  return templates;
}
// Timers due within this margin fire in the current frame: sixty 1/60 s frames must reach 1 s.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

World& World::Create(WorldConfig config, std::unique_ptr<Platform> platform) {
  DestroyCurrent();
  if (!platform) platform = std::make_unique<NullPlatform>();
  CurrentSlot().reset(new World(std::move(config), std::move(platform)));
  return *CurrentSlot();
}

World& World::Current() {
  assert(CurrentSlot() && "no world: call World::Create first");
  return *CurrentSlot();
}

bool World::Exists() { return CurrentSlot() != nullptr; }

void World::DestroyCurrent() {
  if (!CurrentSlot()) return;
  CurrentSlot()->Teardown();
  CurrentSlot().reset();
}

World::World(WorldConfig config, std::unique_ptr<Platform> platform)
    : config_(std::move(config)), platform_(std::move(platform)) {
  std::uint32_t seed = config_.randomSeed;
  if (seed == 0) seed = std::random_device{}();
  random_.Seed(seed);
}

// A world still current when the program exits goes the same way as one destroyed on purpose:
// left to the members' own order, the extensions would go before the objects that use them.
World::~World() {
  if (!tearingDown_) Teardown();
}

// Objects go first, while the extensions they may call from OnDestroy still exist.
void World::Teardown() {
  tearingDown_ = true;
  for (auto& object : objects_) object->destroyPending_ = true;
  DestroyMarked();
  timers_.clear();
  tasks_.clear();
  hooksBeforeUpdate_.clear();
  hooksAfterUpdate_.clear();
  extensions_.clear();
}

void World::RegisterScene(const std::string& name, SceneBuilder builder) { SceneRegistry()[name] = std::move(builder); }

void World::RegisterTemplate(const std::string& name, TemplateBuilder builder) {
  TemplateRegistry()[name] = std::move(builder);
}

bool World::HasTemplate(const std::string& name) { return TemplateRegistry().count(name) != 0; }

GameObject* World::CreateObject(std::string name, Transform* parent) {
  auto object = std::make_unique<GameObject>(std::move(name));
  object->creationIndex_ = nextCreationIndex_++;
  // Made by an OnDestroy while the world or the scene goes: it goes too, with its calls, in the
  // next round.
  object->destroyPending_ = tearingDown_ || unloadingScene_;
  GameObject* raw = object.get();
  objects_.push_back(std::move(object));
  if (parent) raw->transform()->SetParent(parent, false);
  return raw;
}

GameObject* World::Instantiate(const std::string& templateName, Transform* parent) {
  auto found = TemplateRegistry().find(templateName);
  if (found == TemplateRegistry().end()) {
    Debug::LogError("no template named " + templateName);
    return nullptr;
  }
  ++buildDepth_;
  GameObject* root = found->second();
  --buildDepth_;
  if (root) {
    root->set_name(templateName);
    if (parent) root->transform()->SetParent(parent, false);
  }
  if (buildDepth_ == 0) DeliverAwaiting();
  return root;
}

void World::SampleTemplates(const std::function<void(const std::vector<GameObject*>& made)>& look) {
  for (auto& [name, builder] : TemplateRegistry()) {
    const size_t objectsBefore = objects_.size(), awaitingBefore = awaitingAwake_.size();
    ++buildDepth_;
    builder();
    --buildDepth_;
    std::vector<GameObject*> made;
    for (size_t i = objectsBefore; i < objects_.size(); ++i) made.push_back(objects_[i].get());
    look(made);
    // Everything the build made goes, whatever it was parented to; what it awaited goes with it.
    const std::unordered_set<const GameObject*> doomed(made.begin(), made.end());
    for (GameObject* o : made) {
      Transform* t = o->transform();
      if (t->parent_ && !doomed.count(t->parent_->gameObject())) {
        auto& siblings = t->parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), t), siblings.end());
      }
    }
    keptAcrossScenes_.erase(std::remove_if(keptAcrossScenes_.begin(), keptAcrossScenes_.end(),
                                           [&doomed](GameObject* o) { return doomed.count(o) != 0; }),
                            keptAcrossScenes_.end());
    awaitingAwake_.resize(awaitingBefore);
    objects_.resize(objectsBefore);
  }
}

// The Awakes held back while a builder ran. An Awake may destroy or build more, but a scene
// load it asks for waits (see LoadScene), since freeing objects here would free components
// still in the list.
void World::DeliverAwaiting() {
  ++callbackDepth_;
  while (!awaitingAwake_.empty()) {
    std::vector<Component*> waiting;
    waiting.swap(awaitingAwake_);
    for (Component* c : waiting) DeliverAwake(c);
  }
  --callbackDepth_;
}

// While a builder runs, Awake waits until the whole tree is built and wired.
void World::DeliverAwake(Component* component) {
  if (buildDepth_ > 0) {
    awaitingAwake_.push_back(component);
    return;
  }
  if (component->awoken_) return;
  Ref<Component> alive(component);
  component->awoken_ = true;
  ++callbackDepth_;
  component->Awake();
  if (alive && component->isActiveAndEnabled() && !component->enableNotified_) {
    component->enableNotified_ = true;
    component->OnEnable();
  }
  --callbackDepth_;
}

void World::MarkDestroy(GameObject* object) {
  std::vector<GameObject*> subtree;
  CollectSubtree(object, subtree);
  for (GameObject* o : subtree) o->destroyPending_ = true;
  hasPendingDestroy_ = true;
}

void World::MarkDestroy(Component* component) {
  pendingDestroyComponents_.push_back(Ref<Component>(component));
  hasPendingDestroy_ = true;
}

void World::KeepAcrossScenes(GameObject* object) {
  while (object->transform()->parent()) object = object->transform()->parent()->gameObject();
  if (std::find(keptAcrossScenes_.begin(), keptAcrossScenes_.end(), object) == keptAcrossScenes_.end())
    keptAcrossScenes_.push_back(object);
}

GameObject* World::Find(const std::string& name) const {
  for (auto& o : objects_)
    if (!o->destroyPending_ && o->name() == name && o->activeInHierarchy()) return o.get();
  return nullptr;
}

GameObject* World::FindWithTag(const std::string& tag) const {
  for (auto& o : objects_)
    if (!o->destroyPending_ && o->tag() == tag && o->activeInHierarchy()) return o.get();
  return nullptr;
}

std::vector<GameObject*> World::objects() const {
  std::vector<GameObject*> live;
  live.reserve(objects_.size());
  for (auto& o : objects_) live.push_back(o.get());
  return live;
}

void World::CollectSubtree(GameObject* root, std::vector<GameObject*>& out) const {
  out.push_back(root);
  for (Transform* child : root->transform()->children()) CollectSubtree(child->gameObject(), out);
}

void World::AddFrameHook(FrameHook hook, HookPhase phase) {
  (phase == HookPhase::BeforeUpdate ? hooksBeforeUpdate_ : hooksAfterUpdate_).push_back(std::move(hook));
}

void World::StartTask(std::function<bool()> poll, Ref<Object> owner) {
  // Bound, not alive: a Ref to an object already gone makes a task that never runs.
  tasks_.push_back({std::move(poll), owner, owner.bound()});
}

void World::LoadScene(const std::string& name) {
  if (tearingDown_) return;
  if (inFrame_ || destroying_ || buildDepth_ > 0 || callbackDepth_ > 0 || deliveringPause_) {
    pendingScene_ = name;
    return;
  }
  pendingScene_.reset();
  LoadSceneNow(name);
}

void World::LoadSceneNow(const std::string& name) {
  auto found = SceneRegistry().find(name);
  if (found == SceneRegistry().end()) {
    Debug::LogError("no scene named " + name);
    return;
  }
  UnloadSceneObjects();
  activeScene_ = name;
  ++buildDepth_;
  found->second();
  --buildDepth_;
  DeliverAwaiting();
}

void World::UnloadSceneObjects() {
  std::vector<GameObject*> kept;
  for (GameObject* root : keptAcrossScenes_)
    if (!root->destroyPending_) CollectSubtree(root, kept);
  for (auto& object : objects_)
    if (std::find(kept.begin(), kept.end(), object.get()) == kept.end()) object->destroyPending_ = true;
  unloadingScene_ = true;
  DestroyMarked();
  unloadingScene_ = false;
}

void World::Step(float realDeltaSeconds) {
  inFrame_ = true;
  time_.unscaledDeltaTime = realDeltaSeconds;
  time_.deltaTime = realDeltaSeconds * time_.timeScale;
  time_.unscaledTime += realDeltaSeconds;
  time_.time += time_.deltaTime;
  ++time_.frameCount;

  RunHooks(hooksBeforeUpdate_);
  RunStartsAndUpdates();
  RunTimers();
  RunHooks(hooksAfterUpdate_);
  RunTasks();
  EndOfFrame();
  inFrame_ = false;
}

// Each hook runs from a copy: a hook may add hooks, and the list growing would move the one
// that is running out from under it.
void World::RunHooks(const std::vector<FrameHook>& hooks) {
  for (size_t i = 0; i < hooks.size(); ++i) {
    FrameHook hook = hooks[i];
    hook();
  }
}

void World::RunStartsAndUpdates() {
  const size_t count = objects_.size();
  for (size_t i = 0; i < count && i < objects_.size(); ++i) {
    GameObject* object = objects_[i].get();
    for (size_t k = 0; k < object->components_.size(); ++k) {
      Component* c = object->components_[k].get();
      if (c->awoken_ && !c->started_ && !object->destroyPending_ && c->isActiveAndEnabled()) {
        c->started_ = true;
        c->Start();
      }
    }
  }
  for (size_t i = 0; i < count && i < objects_.size(); ++i) {
    GameObject* object = objects_[i].get();
    for (size_t k = 0; k < object->components_.size(); ++k) {
      Component* c = object->components_[k].get();
      if (c->started_ && !object->destroyPending_ && c->isActiveAndEnabled()) c->Update();
    }
  }
}

// Each timer keeps its own schedule (due += rate), so a late frame does not shift later calls.
void World::RunTimers() {
  for (size_t i = 0; i < timers_.size(); ++i) {
    while (timers_[i].owner && time_.time + kTimeEpsilon >= timers_[i].due) {
      std::function<void()> action = timers_[i].action;
      if (timers_[i].rate <= 0) timers_[i].owner = nullptr;
      else timers_[i].due += timers_[i].rate;
      action();
    }
  }
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return !t.owner; }),
                timers_.end());
}

void World::RunTasks() {
  for (size_t i = 0; i < tasks_.size(); ++i) {
    if (!tasks_[i].poll) continue;
    if (tasks_[i].owned && !tasks_[i].owner) {
      tasks_[i].poll = nullptr;
      continue;
    }
    std::function<bool()> poll = tasks_[i].poll;
    if (poll()) tasks_[i].poll = nullptr;
  }
  tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(), [](const Task& t) { return !t.poll; }), tasks_.end());
}

void World::EndOfFrame() {
  if (hasPendingDestroy_) DestroyMarked();
  if (pendingScene_) {
    std::string name = *pendingScene_;
    pendingScene_.reset();
    LoadSceneNow(name);
  }
}

// Runs OnDisable and OnDestroy for everything marked, then frees it. Callbacks may mark more
// (or add components); what they mark is handled in the next round, after this round's objects
// are freed, until nothing is left.
void World::DestroyMarked() {
  if (destroying_) return;  // the running loop picks up whatever was marked meanwhile
  destroying_ = true;
  while (hasPendingDestroy_ || !pendingDestroyComponents_.empty() ||
         std::any_of(objects_.begin(), objects_.end(), [](auto& o) { return o->destroyPending_; })) {
    hasPendingDestroy_ = false;
    std::vector<Ref<Component>> components;
    components.swap(pendingDestroyComponents_);
    for (const Ref<Component>& marked : components) {
      Component* c = marked.get();
      if (!c) continue;  // already gone, with its object or marked twice
      auto& list = c->gameObject()->components_;
      auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
      if (it == list.end()) continue;
      std::unique_ptr<Component> doomed = std::move(*it);
      list.erase(it);
      awaitingAwake_.erase(std::remove(awaitingAwake_.begin(), awaitingAwake_.end(), c), awaitingAwake_.end());
      if (doomed->enableNotified_) {
        doomed->enableNotified_ = false;
        doomed->OnDisable();
      }
      if (doomed->awoken_) doomed->OnDestroy();
    }

    // What hangs under a marked object now goes with it, even if it was added after the mark.
    for (auto& o : objects_)
      for (Transform* up = o->transform()->parent(); up && !o->destroyPending_; up = up->parent())
        if (up->gameObject()->destroyPending_) o->destroyPending_ = true;
    std::vector<GameObject*> doomed;
    for (auto& o : objects_)
      if (o->destroyPending_) doomed.push_back(o.get());
    if (doomed.empty()) continue;
    const std::unordered_set<const GameObject*> doomedSet(doomed.begin(), doomed.end());
    // Indexed: a callback may add components to the object it runs on.
    for (GameObject* o : doomed) {
      for (size_t k = 0; k < o->components_.size(); ++k) {
        Component* c = o->components_[k].get();
        if (c->enableNotified_) {
          c->enableNotified_ = false;
          c->OnDisable();
        }
      }
      for (size_t k = 0; k < o->components_.size(); ++k) {
        Component* c = o->components_[k].get();
        if (c->awoken_) c->OnDestroy();
      }
    }
    for (GameObject* o : doomed) {
      Transform* t = o->transform();
      if (t->parent_ && !doomedSet.count(t->parent_->gameObject())) {
        auto& siblings = t->parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), t), siblings.end());
      }
      // A child added by this round's callbacks goes in the next round, its own children with it.
      for (Transform* child : t->children_) {
        if (doomedSet.count(child->gameObject())) continue;
        child->parent_ = nullptr;
        child->gameObject()->destroyPending_ = true;
      }
      t->children_.clear();
      t->parent_ = nullptr;
      keptAcrossScenes_.erase(std::remove(keptAcrossScenes_.begin(), keptAcrossScenes_.end(), o),
                              keptAcrossScenes_.end());
    }
    // Components may still be referenced by awaiting-awake lists of an aborted build.
    awaitingAwake_.erase(std::remove_if(awaitingAwake_.begin(), awaitingAwake_.end(),
                                        [&doomedSet](Component* c) { return doomedSet.count(c->gameObject()) != 0; }),
                         awaitingAwake_.end());
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [&doomedSet](auto& o) { return doomedSet.count(o.get()) != 0; }),
                   objects_.end());
  }
  destroying_ = false;
}

// A scene load asked for by a handler waits for the end of the next frame, since unloading now
// would free the objects being walked.
void World::SetApplicationPaused(bool paused) {
  deliveringPause_ = true;
  const size_t count = objects_.size();
  for (size_t i = 0; i < count && i < objects_.size(); ++i) {
    GameObject* object = objects_[i].get();
    for (size_t k = 0; k < object->components_.size(); ++k) {
      Component* c = object->components_[k].get();
      if (c->awoken_ && !object->destroyPending_) c->OnApplicationPause(paused);
    }
  }
  deliveringPause_ = false;
}

}  // namespace engine
