#pragma once
// The rating prompt: a dialog that asks the player to rate the app, shown only when its own
// display conditions hold, one of which is a count of custom events the game reports. The
// public calls record themselves in the CallLog; an implementation supplies the Do* operations.

namespace services {

class RatingPopup {
 public:
  virtual ~RatingPopup() = default;
  // Shows the dialog if its conditions hold; returns whether it was shown.
  bool ShowPopup();
  void AddCustomEvent();

 protected:
  virtual bool DoShowPopup() = 0;
  virtual void DoAddCustomEvent() = 0;
};

}  // namespace services
