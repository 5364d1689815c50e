/*
 * Holds the one shared set of callbacks, each null at start.
 */
#include "files/program_hooks.h"

Hooks hooks;
