/*
 * Sound goes out to the page's script while a table of voices, timed by the page's clock, answers
 * whether each still plays; a voice leaves that table when it is stopped or when a query finds its
 * time used up. HTTP requests run asynchronously: the caller gets a job at once, and a heap
 * context keeps what the browser reads until a callback fills the response and marks the job done.
 * Quit and screenshot requests wait in members until they are taken, which clears them.
 */
#include "platform/backend/web/WebPlatform.h"

#include <emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/engine/Time.h"
#include "platform/engine/World.h"

extern "C" {
void vantor_audio_play(int voice, const char* name, float volume, int loop);
void vantor_audio_stop(int voice);
void vantor_audio_pause(int voice, int paused);
void vantor_audio_volume(int voice, float volume);
void vantor_open_url(const char* url);
void vantor_sync_persistent();
}

namespace web {

double WebPlatform::Now() { return emscripten_get_now() / 1000.0; }

// Seconds heard so far: the stretches finished before the last pause, plus the current one unless
// paused.
double WebPlatform::Played(const Voice& voice) const {
  return voice.playedBeforePause + (voice.paused ? 0 : Now() - voice.resumedAt);
}

int WebPlatform::PlayVoice(const engine::AudioClip& clip, float volume, bool loop) {
  // Ids count up and are not reused, so an old id held after its voice ended finds nothing instead
  // of a newer sound.
  const int id = nextVoice_++;
  voices_[id] = Voice{clip.length, loop, false, 0, Now()};
  vantor_audio_play(id, clip.name.c_str(), volume, loop ? 1 : 0);
  if (recordSounds_) {
    const double time = engine::World::Exists() ? engine::World::Current().time().unscaledTime : 0;
    played_.push_back(engine::PlayedSound{id, clip.name, volume, loop, time});
  }
  return id;
}

void WebPlatform::Forget(int voice) {
  voices_.erase(voice);
  vantor_audio_stop(voice);
}

void WebPlatform::StopVoice(int voice) { Forget(voice); }

void WebPlatform::PauseVoice(int voice, bool paused) {
  auto found = voices_.find(voice);
  // A repeated pause must stop here: a second resume would move resumedAt forward and lose the
  // time played since the first.
  if (found == voices_.end() || found->second.paused == paused) return;
  Voice& v = found->second;
  // Taken before the flag changes, since Played leaves out the running stretch once the voice is
  // paused.
  if (paused) v.playedBeforePause = Played(v);
  v.paused = paused;
  v.resumedAt = Now();
  vantor_audio_pause(voice, paused ? 1 : 0);
}

void WebPlatform::SetVoiceVolume(int voice, float volume) {
  if (voices_.count(voice)) vantor_audio_volume(voice, volume);
}

bool WebPlatform::IsVoicePlaying(int voice) {
  auto found = voices_.find(voice);
  if (found == voices_.end()) return false;
  // With a length of 2, 0.5 played before a pause and a resume at 10, the voice plays at 11 (1.5)
  // and has ended at 11.5 (2.0). A loop ends only through StopVoice.
  if (found->second.loop || Played(found->second) < found->second.length) return true;
  Forget(voice);
  return false;
}

void WebPlatform::OpenURL(const std::string& url) { vantor_open_url(url.c_str()); }

void WebPlatform::PersistentDataWritten() { vantor_sync_persistent(); }

bool WebPlatform::TakeQuitRequest() {
  const bool requested = quitRequested_;
  quitRequested_ = false;
  return requested;
}

std::vector<std::string> WebPlatform::TakeScreenshotRequests() {
  std::vector<std::string> requests;
  requests.swap(screenshotRequests_);
  return requests;
}

void WebPlatform::Log(engine::LogLevel level, const std::string& message) {
  const int flags = level == engine::LogLevel::Error     ? EM_LOG_CONSOLE | EM_LOG_ERROR
                    : level == engine::LogLevel::Warning ? EM_LOG_CONSOLE | EM_LOG_WARN
                                                         : EM_LOG_CONSOLE;
  emscripten_log(flags, "%s", message.c_str());
}

namespace {

// The job lives until the browser reports; the fetch holds the last reference meanwhile, and
// with it the body and headers it sends, which must outlive the call that starts it.
struct FetchContext {
  std::shared_ptr<engine::HttpJob> job;
  std::string body;
  std::vector<std::string> headerTexts;
  std::vector<const char*> headers;  // name, value, ..., nullptr, as the fetch wants them
};

void FinishFetch(emscripten_fetch_t* fetch, const char* error) {
  auto* context = static_cast<FetchContext*>(fetch->userData);
  engine::HttpResponse& response = context->job->response;
  response.status = fetch->status;
  if (fetch->numBytes > 0 && fetch->data != nullptr) response.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
  // A fetch that got no answer at all (refused, offline, blocked by CORS) reports status 0.
  if (error != nullptr && fetch->status == 0) response.error = error;
  // Stored last with release order, so a reader that sees done with an acquire load also sees the
  // whole response.
  context->job->done.store(true, std::memory_order_release);
  // The body and the error text may lie in the fetch's own memory, so it is closed only after both
  // have been read.
  emscripten_fetch_close(fetch);
  delete context;
}

}  // namespace

std::shared_ptr<engine::HttpJob> WebPlatform::HttpGet(const engine::HttpRequest& request) {
  auto job = std::make_shared<engine::HttpJob>();
  auto* context = new FetchContext{job, request.body, {}, {}};
  for (const auto& [name, value] : request.headers) {
    context->headerTexts.push_back(name);
    context->headerTexts.push_back(value);
  }
  // Pointers are taken only once all texts are in place: a growing vector moves its strings, which
  // would leave earlier pointers dangling.
  for (const std::string& text : context->headerTexts) context->headers.push_back(text.c_str());
  context->headers.push_back(nullptr);

  emscripten_fetch_attr_t attributes;
  emscripten_fetch_attr_init(&attributes);
  // Any method other than exactly "POST" is sent as GET, without its body.
  const std::string method = request.method == "POST" ? "POST" : "GET";
  std::strcpy(attributes.requestMethod, method.c_str());
  attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attributes.timeoutMSecs = static_cast<unsigned long>(request.timeoutSeconds * 1000);
  attributes.requestHeaders = context->headers.data();
  if (method == "POST") {
    attributes.requestData = context->body.data();
    attributes.requestDataSize = context->body.size();
  }
  attributes.userData = context;
  attributes.onsuccess = [](emscripten_fetch_t* fetch) { FinishFetch(fetch, nullptr); };
  attributes.onerror = [](emscripten_fetch_t* fetch) {
    FinishFetch(fetch, fetch->statusText[0] != '\0' ? fetch->statusText : "no answer");
  };
  emscripten_fetch(&attributes, request.url.c_str());
  return job;
}

}  // namespace web
