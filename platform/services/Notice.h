#pragma once
// A short notice near the top of the screen that says what a service just did ("copied to
// the clipboard"), gone after a few seconds of real time. It takes no touches. A new notice
// replaces the one still showing. The plate fits the width of any portrait screen, its lines
// wrapped to it.

#include <string>
#include <vector>

namespace services {

inline constexpr float kNoticeSeconds = 4;

void ShowNotice(const std::vector<std::string>& lines, float seconds = kNoticeSeconds);

}  // namespace services
