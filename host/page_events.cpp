/*
 * Defines the page's three hooks, null until something assigns them.
 */
#include "host/page_events.h"

void (*host_month_begun_hook)() = nullptr;
void (*host_line_entry_hook)(bool reading) = nullptr;
void (*host_last_screen_hook)(int key) = nullptr;
