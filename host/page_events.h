// Moments of the game that the browser page keeps track of: the page host listens (it keeps
// an automatic save of each month's beginning); natively nobody does.
#pragma once

// Called when a month begins, after the save the player asked for (if any) is written.
extern void (*host_month_begun_hook)();
