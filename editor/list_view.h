// Drawing the editor's screen: the heading and entries of the current list, the counter at
// the top right, and the command menu.
#pragma once

// The heading, the dashes and every list row, with list_top first lowered so that no row
// below the last entry stays empty in a long list.
void editor_draw_list();
// One row of the current list: entry index of it, or a blank row when index is outside it;
// then the counter at (72, 0), which leaves the cursor on row 0.
void editor_draw_row(int row, int index);
void editor_draw_menu();
