// Reading one line of text at the cursor: a name typed through the input method (Shift-JIS,
// a double-byte character arriving as lead byte then trail byte) or a file name.
#pragma once

// Reads until Enter into buf (always terminated, at most cap - 1 bytes; a key that does not
// fit is refused, and a double-byte character is taken whole or not at all). Backspace takes
// back the last character, both bytes of a double-byte one. Keys without a character code
// are ignored. Returns the number of bytes, or -1 when ESC abandons the line.
int editor_read_line(char* buf, int cap);
