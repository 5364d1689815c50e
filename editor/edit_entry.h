// The E command: change one field of one entry of the current list.
#pragma once

// Asks for the entry and the field, then the new value; afterwards the list stands at that
// entry and, in the BUSHO list, is sorted again, also when ESC cancelled the value (the
// message then says that nothing was set). ESC at the entry number or at the field choice
// goes back to the list as it was.
void editor_edit_entry();
