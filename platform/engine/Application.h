#pragma once
// The app's place in the system: its folders, identifiers and the few system calls the game
// makes (open a web address, quit, frame rate, full-screen capture).

#include <functional>
#include <string>

#include "platform/engine/Object.h"

namespace engine {

namespace Application {
const std::string& persistentDataPath();
const std::string& temporaryCachePath();
const std::string& dataPath();
const std::string& identifier();
void OpenURL(const std::string& url);
// Called after each write to the persistent-data folder that must survive (a flush, a save),
// so that the platform can store it; does nothing with no world.
void PersistentDataWritten();
void Quit();
int targetFrameRate();
void set_targetFrameRate(int fps);
}  // namespace Application

namespace SystemInfo {
// Random, made once and kept in its own file in the persistent-data folder (unless the world
// overrides it).
std::string deviceUniqueIdentifier();
}  // namespace SystemInfo

namespace ScreenCapture {
// Full-screen capture of the next drawn frame to a PNG file.
void CaptureScreenshot(const std::string& path);
// The same, then done(written) in the frame after the picture was taken: written is false when
// no picture appeared within a few frames. An earlier file at path is replaced. owner, when
// given, ends the wait silently if it is gone.
void CaptureScreenshot(const std::string& path, std::function<void(bool written)> done, Ref<Object> owner = nullptr);
}  // namespace ScreenCapture

}  // namespace engine
