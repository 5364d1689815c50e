/*
 * Defines the storage that game, battle and picker refer to.
 */
#include "tables/world.h"

// Static storage zeroes the picker's arrays, which have no initialisers.
World world;
