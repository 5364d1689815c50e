// The E command: change one field of one entry of the current list.
#pragma once

// Asks for the entry and the field, then the new value; afterwards the list stands at that
// entry and, in the BUSHO list, is sorted again.
void editor_edit_entry();
