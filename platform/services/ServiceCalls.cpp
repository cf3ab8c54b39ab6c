// The recorded public calls of the share sheet, the rating prompt, analytics and web pages.
#include "platform/services/Analytics.h"
#include "platform/services/CallLog.h"
#include "platform/services/RatingPopup.h"
#include "platform/services/ShareSheet.h"
#include "platform/services/WebPages.h"

namespace services {

// The entry is added before the work starts, so the request is on record even if DoShare fails.
void ShareSheet::Share(const ShareRequest& request) {
  CallLog::Current().Add(
      engine::Json{{"call", "Share"}, {"subject", request.subject}, {"text", request.text}, {"file", request.filePath}});
  DoShare(request);
}

// Logged after the work, unlike the other calls here, because the entry carries the result.
// Anything DoShowPopup itself logs therefore comes first.
bool RatingPopup::ShowPopup() {
  const bool shown = DoShowPopup();
  CallLog::Current().Add(engine::Json{{"call", "ShowRatingPopup"}, {"shown", shown}});
  return shown;
}

void RatingPopup::AddCustomEvent() {
  CallLog::Current().Add(engine::Json{{"call", "AddRatingEvent"}});
  DoAddCustomEvent();
}

// The callback is handed on to the implementation, which decides when to run it; the log notes the
// request, not its outcome.
void Analytics::CheckAndFixDependencies(CheckDone done) {
  CallLog::Current().Add(engine::Json{{"call", "CheckAnalyticsDependencies"}});
  DoCheckAndFixDependencies(std::move(done));
}

void Analytics::SetAnalyticsCollectionEnabled(bool enabled) {
  CallLog::Current().Add(engine::Json{{"call", "SetAnalyticsCollectionEnabled"}, {"enabled", enabled}});
  DoSetAnalyticsCollectionEnabled(enabled);
}

// The rating prompt opens the store page through this call too, so that visit also appears as
// OpenURL.
void WebPages::Open(const std::string& url) {
  CallLog::Current().Add(engine::Json{{"call", "OpenURL"}, {"url", url}});
  DoOpen(url);
}

}  // namespace services
