/*
 * Defines the one World object declared for sharing through its header.
 */
#include "game/world.h"

World world;
