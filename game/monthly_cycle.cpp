// Placeholder until the monthly cycle lands: waits for keys forever.
#include "game/monthly_cycle.h"

#include "ui/console.h"

void run_months() {
    for (;;) read_char();
}
