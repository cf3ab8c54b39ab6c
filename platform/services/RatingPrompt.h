#pragma once
// Our rating prompt. The dialog may appear once the game has reported enough custom events,
// enough whole days have passed since the first start, and the player has neither rated nor
// refused; it offers Rate (opens the store page and never asks again), Later (asks again after
// as many events more) and Never. Its counters live in the engine's preference store, saved
// after each change, under keys of its own. Days come from the wall clock the backend gives.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/services/RatingPopup.h"

namespace services {

class WebPages;

struct RatingPromptOptions {
  int minEvents = 6;
  int minDays = 1;
  std::string storePageUrl;
  std::string displayTitle;
};

class RatingPrompt : public RatingPopup {
 public:
  static constexpr const char* kKeyEvents = "rating.events";
  static constexpr const char* kKeyFirstDay = "rating.firstDay";
  static constexpr const char* kKeyDone = "rating.done";  // 1 rated, 2 refused

  // today: the wall clock's day number (days since 1970-01-01).
  RatingPrompt(RatingPromptOptions options, std::function<std::int64_t()> today, std::function<WebPages&()> pages);
  ~RatingPrompt() override;

  bool dialogShown() const { return dialog_ && dialog_->activeSelf(); }
  void Rate();
  void Later();
  void Never();

 protected:
  bool DoShowPopup() override;
  void DoAddCustomEvent() override;

 private:
  bool ConditionsHold() const;
  void CloseDialog();

  RatingPromptOptions options_;
  std::function<std::int64_t()> today_;
  std::function<WebPages&()> pages_;
  engine::Ref<engine::GameObject> dialog_;
};

}  // namespace services
