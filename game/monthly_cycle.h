// The endless cycle of months: shuffle, prices, events, thirty turns, action points, calendar.
#pragma once

[[noreturn]] void run_months();
// One month from the shuffle to the calendar's step.
void play_month();
void monthly_events();
