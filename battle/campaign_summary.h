// The summary of a campaign at its end (unification or game over): in the history and the
// message log, and as CSV when --summary=FILE asked for it.
#pragma once

// Closes the record (a war whose result ends the game counts) and writes the summary.
void campaign_summary_at_end();
// The summary's CSV text: a header, then a row a player a year.
int campaign_summary_csv(char* out, int cap);
