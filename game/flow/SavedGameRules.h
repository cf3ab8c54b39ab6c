#pragma once
// What of a stored record the game puts back. A saved game can be damaged or edited by hand
// and a tutorial step is a file: a value no game could have written is dropped (a cell off
// the board, a status, colour, kind or slot that does not exist, a cell given twice, a score
// or counter below zero, a clock that is not a number of seconds) and the rest is restored.
// A slot may hold more than one piece: when nothing fits at score 0 the game adds three
// pieces beside those still in the tray, and such a tray must survive a save.

#include "game/flow/GameData.h"

struct RecordLimits {
  int boardSize = 8;
  int highestStatus = 5;
  int jewelCount = 6;
  int pieceKinds = 14;
  int traySlots = 3;
  float fallbackSeconds = 0;  // the countdown's start when the stored one is not usable
};

// Each dead end at score 0 adds one set of three; beyond four sets a record is not one the
// game wrote, and restoring it would only fill memory.
constexpr int MOST_PIECES_IN_A_TRAY = 12;
// A countdown longer than a day is not one the game could have run.
constexpr float MOST_SECONDS_LEFT = 86400;

struct RestorableGame {
  GameData record;  // only what may be restored
  int skipped = 0;  // values dropped
};

RestorableGame RestorableRecord(const GameData& stored, const RecordLimits& limits);
