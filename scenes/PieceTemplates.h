#pragma once
// Scene data of the pieces: the catalogue of the 14 piece shapes, each a registered template.

#include <string>
#include <vector>

// The layer of everything a touch can pick (pieces and the settings button).
inline constexpr int kTouchLayer = 8;

// Registers one template per piece kind.
void RegisterPieceTemplates();
// The template names, indexed by kind: 0 to 11 the common shapes, then the two hardest, which
// join the draw at 3000 and at 5000 points.
std::vector<std::string> PieceTemplateNames();
