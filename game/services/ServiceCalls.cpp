/*
 * Connects the rating, web page and analytics slots of ServiceSeams to the platform services. The
 * one surviving component fills the slots in Awake, and a call through a slot then runs the
 * matching method here, which forwards to the current services or opens an address taken from the
 * build settings. Naming of the overlay's widgets and the start of advertising stand apart and
 * need no instance of that component.
 */
#include "game/services/ServiceCalls.h"

#include "game/presentation/NamedButton.h"
#include "game/services/ServiceSeams.h"
#include "platform/engine/Application.h"
#include "platform/engine/SingleInstance.h"
#include "platform/services/BuildSettings.h"
#include "platform/services/Overlay.h"
#include "platform/services/Services.h"

namespace {

void Open(const std::string& url) {
  // A setting left empty makes the call do nothing instead of opening a blank address.
  if (!url.empty()) services::Services::Current().pages().Open(url);
}

}  // namespace

void ServiceCalls::NameOverlayWidgets() {
  services::overlay::SetNaming(
      {[](engine::GameObject* root, const std::string& panel) { root->AddComponent<NamedPanel>()->panel = panel; },
       [](engine::GameObject* object, const std::string& panel, const std::string& button) {
         auto* named = object->AddComponent<NamedButton>();
         named->panel = panel;
         named->button = button;
       }});
}

void ServiceCalls::Awake() {
  // A second copy must leave before it touches the slots, or they would be bound to an object
  // about to go.
  if (!engine::ClaimInstance(instance, this)) return;
  engine::GameObject::DontDestroyOnLoad(gameObject());
  ServiceSeams& seams = ServiceSeams::Current();
  seams.rating.ShowRatePopup.Fill([this] { ShowRatePopup(); }, this);
  seams.rating.AddCustomEvent.Fill([this] { AddCustomEvent(); }, this);
  seams.webPages.OpenStorePage.Fill([this] { OpenStorePage(); }, this);
  seams.webPages.OpenAppDetails.Fill([this] { OpenAppDetails(); }, this);
  seams.webPages.OpenPrivacyPolicy.Fill([this] { OpenPrivacyPolicy(); }, this);
  seams.analytics.Begin.Fill([this] { BeginAnalytics(); }, this);
}

void ServiceCalls::OnDestroy() { engine::ReleaseInstance(instance, this); }

void ServiceCalls::ShowRatePopup() { services::Services::Current().rating().ShowPopup(); }

void ServiceCalls::AddCustomEvent() { services::Services::Current().rating().AddCustomEvent(); }

void ServiceCalls::OpenStorePage() { Open(services::BuildSettings::Current().storePageUrl); }

void ServiceCalls::OpenAppDetails() {
  const std::string& prefix = services::BuildSettings::Current().storePagePrefix;
  // The prefix is tested before joining, because with an identifier added the address would no
  // longer be empty and would pass the check in Open.
  if (!prefix.empty()) Open(prefix + engine::Application::identifier());
}

void ServiceCalls::OpenPrivacyPolicy() { Open(services::BuildSettings::Current().privacyPolicyUrl); }

void ServiceCalls::BeginAnalytics() {
  // The callback captures the services object itself, not a local of this method, so it may run
  // after the method has returned.
  services::Services& services = services::Services::Current();
  // The check may end on another thread in other toolkits; enabling collection is all it does.
  services.analytics().CheckAndFixDependencies(
      [&services](services::DependencyStatus) { services.analytics().SetAnalyticsCollectionEnabled(true); });
}

void init::Awake() {
  services::Services::Current().ads().Start([] {});
}
