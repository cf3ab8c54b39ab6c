#pragma once
// The calls the board makes into components that live elsewhere in the game: the sound call,
// the play controller, the score pop-up, the crack overlay, the game-over block and the three
// keepers of board tokens. Each is a slot named after the component and its operation; the
// component fills its slots when it is created, and the board calls them without knowing the
// component's type. An empty slot does nothing (a query answers 0), which is exactly what the
// board needs when the component is absent from the scene: no sound, no token, no pop-up.
// The slots belong to the current world, so a new world starts with all of them empty.

#include <functional>
#include <string>
#include <utility>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"

namespace engine {
class World;
}

template <class Signature>
class Seam;

// A slot for one operation. When it was filled with an owner, it falls silent once the owner is
// destroyed, so a component never has to remember to empty it.
template <class R, class... Args>
class Seam<R(Args...)> {
 public:
  void Fill(std::function<R(Args...)> operation, engine::Ref<engine::Object> owner = nullptr) {
    operation_ = std::move(operation);
    owner_ = owner;
    hasOwner_ = static_cast<bool>(owner);
  }
  void Clear() { *this = Seam(); }
  bool IsFilled() const { return operation_ && (!hasOwner_ || owner_); }

  R operator()(Args... args) const {
    if (!IsFilled()) return R();
    return operation_(std::forward<Args>(args)...);
  }

 private:
  std::function<R(Args...)> operation_;
  engine::Ref<engine::Object> owner_;
  bool hasOwner_ = false;
};

// A slot that a complete game always fills: called empty, it does nothing like any slot, and a
// debug build also says so once, because a scene or service that forgot to fill it is a bug
// that would otherwise pass silently.
template <class Signature>
class RequiredSeam;

template <class R, class... Args>
class RequiredSeam<R(Args...)> : public Seam<R(Args...)> {
 public:
  explicit RequiredSeam(const char* name) : name_(name) {}

  R operator()(Args... args) const {
#ifndef NDEBUG
    if (!this->IsFilled() && !warned_) {
      warned_ = true;
      engine::Debug::LogWarning(std::string(name_) + " was called with nothing behind it");
    }
#endif
    return Seam<R(Args...)>::operator()(std::forward<Args>(args)...);
  }

 private:
  const char* name_;
  mutable bool warned_ = false;
};

struct BoardSeams {
  explicit BoardSeams(engine::World&) {}
  // The slots of the current world.
  static BoardSeams& Current();

  struct SoundManagerSlots {
    Seam<void(const std::string& name, float volume)> PlaySound;
  } soundManager;

  struct ManagerSlots {
    Seam<void(int score)> SetScore;  // adds the points to the running score
    Seam<void(bool isPlay)> PlaySkeletonGraphic;
    Seam<void()> CheckAbilitiContinue;  // the move check, after the board changed on its own
  } manager;

  // The countdown, which a collected time token adds its seconds to.
  struct TimeCountSlots {
    Seam<void(int addTime)> AddTime;
  } timeCount;

  struct ScoreAndEffectSlots {
    Seam<void(int row, int typeBlockID, engine::Vector3 po, int score)> SetActive;
  } scoreAndEffect;

  // The crack overlay handed out by PoolCrack; places and starts it.
  struct CrackControllerSlots {
    Seam<void(engine::GameObject* crack, float scale, engine::Vector3 position, int idSprite)> SetTranform;
  } crackController;

  // The game-over block handed out by PoolsBlockEnd.
  struct BlockEndGameSlots {
    Seam<void(engine::GameObject* block, engine::Transform* cell)> SetTranform;
    Seam<void(engine::GameObject* block, const engine::Sprite* sprite)> SetSprite;
  } blockEndGame;

  // A keeper of tokens that count down (bombs, time bonuses). "At" means every token lying on
  // cell (i, j), except CountAt, which answers the count of the last such token in the keeper's
  // list, or 0 when there is none.
  struct CountingTokenSlots {
    Seam<void(int i, int j)> EatAt;                      // flags the tokens as eaten
    Seam<void(int i, int j, float time)> PoolObjectAt;   // removes the tokens after time seconds
    Seam<void(int i, int j, bool isShake)> Effect;       // starts or stops the first token's shake
    Seam<void()> PoolObject;                             // removes every token at once
    Seam<int(int i, int j)> CountAt;
  };
  CountingTokenSlots poolsBomb;
  CountingTokenSlots poolAddTime;

  struct RocketSlots {
    Seam<void(int i, int j, bool isShake)> Effect;       // starts or stops the first rocket's spin
    Seam<void(int i, int j, int delta)> SetInvisibleAt;  // launches the rockets after 0.1 x |delta| s
  } poolsRocket;
};
