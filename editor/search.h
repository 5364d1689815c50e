// The C command: find the BUSHO of one country, one after another.
#pragma once

// Asks for a country and shows its BUSHO one at a time on the first row ('N' for the next,
// wrapping at the end of the list). Returns 1 when ESC ended the search, which ends the
// editor as well; otherwise 0.
int editor_search_country();
