// Logging, HTTP hand-off, folders and the system calls, routed to the current world's platform.
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/DurableFile.h"
#include "platform/engine/EnginePrefs.h"
#include "platform/engine/Http.h"
#include "platform/engine/Platform.h"
#include "platform/engine/World.h"

namespace engine {

namespace {
void Emit(LogLevel level, const std::string& message) {
  if (World::Exists()) {
    World::Current().platform().Log(level, message);
    return;
  }
  std::fprintf(stderr, "%s\n", message.c_str());
}
}  // namespace

namespace Debug {
void Log(const std::string& message) { Emit(LogLevel::Info, message); }
void LogWarning(const std::string& message) { Emit(LogLevel::Warning, message); }
void LogError(const std::string& message) { Emit(LogLevel::Error, message); }
}  // namespace Debug

std::shared_ptr<HttpJob> NullPlatform::HttpGet(const HttpRequest&) {
  auto job = std::make_shared<HttpJob>();
  job->response.error = "no network";
  job->done = true;
  return job;
}

void NullPlatform::Log(LogLevel level, const std::string& message) {
  const char* prefix = level == LogLevel::Warning ? "warning: " : level == LogLevel::Error ? "error: " : "";
  std::fprintf(stderr, "%s%s\n", prefix, message.c_str());
}

namespace Http {
void Get(const HttpRequest& request, std::function<void(const HttpResponse&)> onDone, Ref<Object> owner) {
  Send(request, std::move(onDone), owner);
}

void Send(const HttpRequest& request, std::function<void(const HttpResponse&)> onDone, Ref<Object> owner) {
  World& world = World::Current();
  std::shared_ptr<HttpJob> job = world.platform().HttpGet(request);
  world.StartTask(
      [job, onDone = std::move(onDone)]() {
        if (!job->done.load(std::memory_order_acquire)) return false;
        onDone(job->response);
        return true;
      },
      owner);
}
}  // namespace Http

namespace Application {
const std::string& persistentDataPath() { return World::Current().config().persistentDataPath; }
const std::string& temporaryCachePath() { return World::Current().config().temporaryCachePath; }
const std::string& dataPath() { return World::Current().config().dataPath; }
const std::string& identifier() { return World::Current().config().identifier; }
void OpenURL(const std::string& url) { World::Current().platform().OpenURL(url); }
void PersistentDataWritten() {
  if (World::Exists()) World::Current().platform().PersistentDataWritten();
}
void Quit() { World::Current().platform().Quit(); }
int targetFrameRate() { return World::Current().time().targetFrameRate; }
void set_targetFrameRate(int fps) { World::Current().time().targetFrameRate = fps; }
}  // namespace Application

namespace SystemInfo {
namespace {

// The identifier has a small file of its own, written atomically: the enciphered preference
// file can be read only under it, so losing it with the engine's other settings would lose
// that file's contents too. Earlier builds kept it among those settings, which are read first.
constexpr const char* kOldKey = "engine.deviceUniqueIdentifier";
constexpr const char* kFileName = "device-id.txt";

std::string MadeIdentifier() {
  static const char* const kHex = "0123456789abcdef";
  std::random_device entropy;
  std::string id;
  for (int i = 0; i < 32; ++i) id += kHex[entropy() % 16];
  return id;
}

}  // namespace

std::string deviceUniqueIdentifier() {
  const auto& override = World::Current().config().deviceId;
  if (override) return *override;
  const std::string& folder = World::Current().config().persistentDataPath;
  if (folder.empty()) {
    std::string id = PlayerPrefs::GetString(kOldKey);
    if (id.empty()) PlayerPrefs::SetString(kOldKey, id = MadeIdentifier());
    return id;
  }
  const std::string path = folder + "/" + kFileName;
  const DurableFile::ReadResult file = DurableFile::Read(path);
  std::string stored = file.status == DurableFile::ReadStatus::Read ? file.bytes : std::string();
  while (!stored.empty() && std::isspace(static_cast<unsigned char>(stored.back()))) stored.pop_back();
  std::string id = PlayerPrefs::GetString(kOldKey);
  if (id.empty()) id = stored;
  if (id.empty()) id = MadeIdentifier();
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  // A file that is there but cannot be read is never written over: it may be readable again.
  const bool kept = file.status != DurableFile::ReadStatus::Unreadable && (id == stored || DurableFile::Replace(path, id));
  if (!kept) {
    Debug::LogWarning("device identifier could not be kept: " + path);
    PlayerPrefs::SetString(kOldKey, id);  // at least the same one for the rest of the run
  }
  return id;
}
}  // namespace SystemInfo

namespace ScreenCapture {
void CaptureScreenshot(const std::string& path) { World::Current().platform().RequestScreenshot(path); }

void CaptureScreenshot(const std::string& path, std::function<void(bool written)> done, Ref<Object> owner) {
  // A backend writes the picture after it has drawn the frame, so it can only be there from
  // the next frame's tasks on; the old file goes first so that it is not taken for the new one.
  constexpr int kFramesToWait = 10;
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  World::Current().platform().RequestScreenshot(path);
  auto framesLeft = std::make_shared<int>(kFramesToWait);
  World::Current().StartTask(
      [path, done = std::move(done), framesLeft] {
        std::error_code error;
        const bool written = std::filesystem::exists(path, error);
        if (!written && --*framesLeft > 0) return false;
        if (done) done(written);
        return true;
      },
      owner);
}
}  // namespace ScreenCapture

}  // namespace engine
