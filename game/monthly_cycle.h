// The endless cycle of months: shuffle, prices, events, thirty turns, action points, calendar.
#pragma once

[[noreturn]] void run_months();
void monthly_events();
