#pragma once
// The panels as templates, so that any scene can hold them: "GameOver" and "HighScore" for the
// play scene, "Setting" with every button for the play scene and "SettingMenu" (the switches,
// resume, rank, rate, policy and exit) for the menu. Instantiate them under the canvas that
// CreatePanelCanvas makes; later panels draw over earlier ones.

namespace engine {
class Transform;
}

void RegisterPanelTemplates();
// The canvas the panels live on, scaled from a 720 x 1280 layout.
engine::Transform* CreatePanelCanvas();
