#pragma once
// The menu scene "Menu": the first screen of the game. Its objects, their places and its art.

// Registers the scene and the play scene it leads to. Call once at start-up.
void RegisterMenuScene();
