/*
 * Looks the slots up through the current world on every call.
 */
#include "game/flow/FlowSeams.h"

#include "platform/engine/World.h"

FlowSeams& FlowSeams::Current() { return engine::World::Current().Extension<FlowSeams>(); }
