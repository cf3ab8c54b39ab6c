#pragma once
// Scene data of the board tokens and the countdown: the templates of the bomb, the rocket,
// the flying rocket, the time token, the explosion and the "+n" pop-up; the three token
// keepers; and the countdown with its frame and bar. Each builder also fills the slots through
// which the board and the play controller reach what it made.

#include "platform/engine/GameObject.h"

class Cells;
class TimeCount;

// Registers "Bomb", "Rocket", "RocketFly", "TimeAdd", "Explosive" and "AddTimePopUp".
void RegisterTokenTemplates();
// The bomb, rocket and time-token keepers under parent; tokens then move with it.
void CreateTokenPools(engine::Transform* parent = nullptr);
// Lets the play controller place and restore tokens through the board.
void WireBoardTokens(Cells* board);
// The countdown, hidden until a timed game starts it, laid out beside the point that
// collected time tokens fly to.
TimeCount* CreateTimeCount(engine::Transform* parent = nullptr);
