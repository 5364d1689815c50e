// File names between the system and the screen: the system names files in UTF-8, the screen
// and the keyboard speak Shift-JIS.
#pragma once

// A path from the command line or the system, as the screen can show it: bytes that are not
// UTF-8 and characters without a Shift-JIS form become '?', and so do control characters,
// which would move the cursor. out is always terminated; a character that does not fit is
// left out whole. Returns the length.
int path_for_screen(const char* path, char* out, int cap);

// A file name typed at a prompt (Shift-JIS) as the system names files, so that the file the
// author named is the one the shell and the command line see under that name. Bytes that do
// not convert become '?'. out is always terminated; returns the length.
int path_from_screen(const char* typed, char* out, int cap);
