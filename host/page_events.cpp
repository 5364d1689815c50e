#include "host/page_events.h"

void (*host_month_begun_hook)() = nullptr;
void (*host_line_entry_hook)(bool reading) = nullptr;
