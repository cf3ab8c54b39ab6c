#pragma once
// The calls the game makes into platform services: the interstitial advertisement, sharing,
// the rating prompt, the web pages of the build's settings, the game-services leaderboard
// screen and the online leaderboard panel. Each is a slot named after the service component
// and its operation; the component fills its slots when it is created, and the panels and the
// menu call them without knowing the component's type. Until a slot is filled it does nothing
// (a debug build says so once): the game goes on as if the service had nothing to show.
// The slots belong to the current world, so a new world starts with all of them empty.

#include "game/board/BoardSeams.h"

struct ServiceSeams {
  explicit ServiceSeams(engine::World&) {}
  // The slots of the current world.
  static ServiceSeams& Current();

  struct AdMobControllerSlots {
    // Shows an interstitial if one is ready; the caller never waits for it to close.
    RequiredSeam<void()> ShowInterstitial{"AdMobController.ShowInterstitial"};
    // The menu hides the banner that the play scene shows.
    RequiredSeam<void()> HideBanner{"AdMobController.HideBanner"};
  } adMobController;

  // The menu's start-up of analytics: a dependency check that then enables collection.
  struct AnalyticsSlots {
    RequiredSeam<void()> Begin{"Analytics.Begin"};
  } analytics;

  struct ShareSlots {
    // Opens the share sheet with the app's title and store address; with isShareImage the
    // screen as drawn at the end of this frame goes along as a picture.
    RequiredSeam<void(bool isShareImage)> ShareClick{"Share.ShareClick"};
  } share;

  // The rating prompt, which shows itself only when its own conditions are met, and the custom
  // event it counts among those conditions.
  struct RatingSlots {
    RequiredSeam<void()> ShowRatePopup{"Rating.ShowRatePopup"};
    RequiredSeam<void()> AddCustomEvent{"Rating.AddCustomEvent"};
  } rating;

  // The web pages whose addresses are settings of the build.
  struct WebPageSlots {
    RequiredSeam<void()> OpenStorePage{"WebPages.OpenStorePage"};
    RequiredSeam<void()> OpenPrivacyPolicy{"WebPages.OpenPrivacyPolicy"};
    // The store page made of the settings' prefix and the app's identifier (the menu's rate
    // button); OpenStorePage opens the settings' full address of the same page.
    RequiredSeam<void()> OpenAppDetails{"WebPages.OpenAppDetails"};
  } webPages;

  struct GameServicesSlots {
    // Reports the stored best and opens the global leaderboard screen, signing in first.
    RequiredSeam<void()> ShowLeaderborad{"GameServices.ShowLeaderborad"};
  } gameServices;

  // The online leaderboard panel; Request(2) opens it from the settings panel's rank button.
  struct DataServerSlots {
    RequiredSeam<void(int idAction)> Request{"DataServer.Request"};
  } dataServer;
};
