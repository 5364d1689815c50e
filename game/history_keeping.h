// What the game tells the message history beside the screen: the date that starts its lines.
#pragma once

// From now on the history's lines start with the calendar's year and month.
void history_date_from_calendar();
