// The scenario's first year, kept in a word of the file that the lists do not show.
#pragma once

// Y: asks for the first year (the one the game starts in), showing the current one;
// Enter sets it, ESC leaves it. The message line then says which, until a key.
void editor_set_start_year();
