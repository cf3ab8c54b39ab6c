#pragma once
// What the panels share: the pulse that opens and closes them (the frame grows to 1.1 and back
// in two 0.2 s halves) and the way home from the play scene (an interstitial offered, every
// tween stopped, the unfinished game saved, the screen faded to black, then the menu).

#include <functional>

#include "platform/engine/GameObject.h"
#include "platform/tween/Tween.h"

inline constexpr float PANEL_PULSE_SCALE = 1.1f;
inline constexpr float PANEL_PULSE_SECONDS = 0.2f;
inline constexpr float HOME_FADE_SECONDS = 0.5f;
inline constexpr const char* MENU_SCENE = "Menu";

// Pulses the frame; onComplete runs when the pulse is over (unless the frame is gone by then).
tween::TweenHandle PulsePanel(engine::GameObject* frame, std::function<void()> onComplete = nullptr);

// Leaves the play scene for the menu. beforeFade runs after the game is saved and before the
// screen darkens (the settings panel closes itself there).
void GoHome(const std::function<void()>& beforeFade = nullptr);
