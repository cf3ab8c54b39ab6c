#pragma once
// The scene a player meets when the game starts, and what is set up before it; every program
// that plays the game for a person (the desktop window, the browser) opens it the same way.

// Registers the scenes, loads the switches and counters and opens the first scene with
// `variant` chosen (8 classic, 9 timed, 10 classic 10 × 10, 11 bomb).
void OpenFirstScene(int variant);
