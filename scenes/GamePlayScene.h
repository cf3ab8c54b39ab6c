#pragma once
// The play scene "GamePlay": its objects, their places and the templates they use.

// Registers the scene and every template it makes objects from. Call once at start-up.
void RegisterGamePlayScene();
