#pragma once
// The tip panel of the play scene: backdrop, panel, picture, explanation and close button.

class TipController;

// Builds the panel hidden, on its own canvas over the play screen.
TipController* CreateTipPanel();
