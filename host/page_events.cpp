#include "host/page_events.h"

void (*host_month_begun_hook)() = nullptr;
