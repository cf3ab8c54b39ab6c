#pragma once
// Scene data of the board: the templates its components make objects from, the sprite table,
// the pools and the board object itself. The play scene calls these while it is built; tests
// call them to stand up a board on its own.

#include "platform/engine/GameObject.h"

class Cells;
class MyResources;

// Registers "Cell", "CellShadown", the bursts "0" to "5", "Suggest", "Crack" and "BlockEnd".
void RegisterBoardTemplates();
// The sprite table with the faces the board uses.
MyResources* CreateMyResources(engine::Transform* parent = nullptr);
// The effect pool (bursts, the single-fit marker, the explosion), the crack pool, the game-over block pool and the shadow pool.
void CreateBoardPools(engine::Transform* parent = nullptr);
// The board object; its cells appear 0.7 s after the scene starts.
Cells* CreateBoard(engine::Transform* parent = nullptr);
