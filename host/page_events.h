// Moments of the game that the browser page keeps track of: the page host listens (it keeps
// an automatic save of each month's beginning); natively nobody does.
#pragma once

// Called when a month begins, after the save the player asked for (if any) is written.
extern void (*host_month_begun_hook)();

// Called with true when a program begins to read a line of typed text (the editor's names
// and file names) and with false when the line is done: the page brings up a phone's keyboard.
extern void (*host_line_entry_hook)(bool reading);

// Called when the game's last screen waits for the key that ends it (KEY_SPACE after the
// land is united, KEY_ENTER after the player's house fell), and with 0 once it is pressed:
// the page says which key ends the game.
extern void (*host_last_screen_hook)(int key);
