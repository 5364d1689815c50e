// The screen as the program left it, kept while a host's own view (the history, the land) is
// drawn over it and given back whole afterwards: the text cells, the plane, and the field's
// and the map's tables the text hosts draw from.
#pragma once
#include "frame/map_numbers.h"
#include "frame/screen.h"
#include "frame/square_marks.h"

struct KeptScreen {
    Screen screen;
    PlaneRows plane;
    SquareMarks marks;
    MapNumbers numbers;
};

// Copies the screen into k (taking the plane lights the text still waiting, so the copy is
// the whole screen).
void keep_screen(KeptScreen& k);
// Puts k back and makes every host draw the whole screen again.
void give_back_screen(const KeptScreen& k);
