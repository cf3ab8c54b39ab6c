#pragma once
// How the app opens, shared by every program that runs the game (the desktop window, the
// browser, the simulator): which scene comes first, and opening a variant's game directly, as
// the menu would, for tools and tests.

#include <optional>

inline constexpr const char* FIRST_SCENE = "Menu";

// Registers every scene and template of the app. OpenFirstScene does it too.
void RegisterAppScenes();

// Loads the first scene, or with a variant (8 classic, 9 timed, 10 classic 10 × 10, 11 bomb)
// that variant's play scene as if it had been chosen in the menu: settings loaded, sound and
// music holders made, the music started.
void OpenFirstScene(std::optional<int> variant = std::nullopt);
