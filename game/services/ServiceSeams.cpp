/*
 * Finds the slots through the current world, which holds them.
 */
#include "game/services/ServiceSeams.h"

#include "platform/engine/World.h"

ServiceSeams& ServiceSeams::Current() { return engine::World::Current().Extension<ServiceSeams>(); }
