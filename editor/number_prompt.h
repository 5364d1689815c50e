// The editor's number prompt on the row where the cursor stands.
#pragma once

// Asks for a number from low to high: digits, Backspace, Enter or Space to take it (a number
// out of range starts the prompt over), ESC to cancel. Returns the number, or -1 for ESC.
int editor_ask_number(const char* prompt, int low, int high);
