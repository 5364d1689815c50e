// After a file has been accepted, every query the game runs over the whole state is asked of
// it, so that a file the checks let through but the game cannot use is a fault found here.
#pragma once

void exercise_loaded_state();
