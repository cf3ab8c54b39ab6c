#pragma once
// The game's smaller calls into platform services: the rating prompt and its event counter,
// the store page and the privacy policy, and the start-up of analytics, which enables
// collection once its dependency check has ended, whatever it found.
// One component lives for the whole run, in instance; a second copy destroys itself.

#include "platform/engine/GameObject.h"

class ServiceCalls : public engine::Component {
 public:
  static inline ServiceCalls* instance = nullptr;

  void Awake() override;
  void OnDestroy() override;

  void ShowRatePopup();
  void AddCustomEvent();
  // The settings' full store page address.
  void OpenStorePage();
  // The settings' store prefix followed by the app's identifier.
  void OpenAppDetails();
  void OpenPrivacyPolicy();
  void BeginAnalytics();

  // Names the services' dialogs and buttons the way the game names its own, so tools find
  // them. Scenes call it before they make any.
  static void NameOverlayWidgets();
};

// Starts the advertising toolkit when it is created; nothing waits for the start-up.
class init : public engine::Component {
 public:
  void Awake() override;
};
