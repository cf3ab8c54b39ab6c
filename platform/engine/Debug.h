#pragma once
// Log lines for maintainers. The sink is the platform's (stderr on the desktop, the console
// in the browser, a list in tests).

#include <string>

namespace engine {

enum class LogLevel { Info, Warning, Error };

namespace Debug {
void Log(const std::string& message);
void LogWarning(const std::string& message);
void LogError(const std::string& message);
}  // namespace Debug

}  // namespace engine
