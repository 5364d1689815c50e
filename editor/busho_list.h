// Changing the BUSHO list: keeping it sorted by country, adding and deleting a BUSHO.
#pragma once

// A stable bubble sort of the list by country: BUSHO of one country keep their order.
void editor_sort_busho();
// Appends a new general in country 30 (the N command); refused once the list reaches
// slot 199.
void editor_add_busho();
// Asks for a BUSHO and removes it, moving the later ones down (the D command); a daimyo
// cannot be deleted.
void editor_delete_busho();
// Exchanges the nine fields the author edits between two slots; action stays with the slot.
void editor_swap_busho(int a, int b);
// Copies the nine edited fields of slot from into slot to.
void editor_move_busho(int from, int to);
