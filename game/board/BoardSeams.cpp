/*
 * Looks up the slots in whichever world is current at the call.
 */
#include "game/board/BoardSeams.h"

#include "platform/engine/World.h"

BoardSeams& BoardSeams::Current() { return engine::World::Current().Extension<BoardSeams>(); }
