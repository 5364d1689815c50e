// The temporary files a save leaves when it is killed halfway (.NAME.tmp-XXXXXXXXXXXX beside
// NAME, see files/safe_write.h): removed at the next start, so that they do not pile up.
#pragma once

// A temporary left is old enough to be no save's still going: no save of ours takes so long.
constexpr long STALE_TEMPORARY_SECONDS = 10 * 60;

// Removes, in the folder of target, the regular files whose names the safe writer draws for
// target's temporaries (is_temporary_of) that belong to this user and have
// not been written for STALE_TEMPORARY_SECONDS; nothing else: no other name, no link, no file
// of someone else's.
// Returns how many were removed.
int remove_stale_temporaries(const char* target);
