// The sit-ins the hosts give between two keys (frame/sit_in_keys.h), applied to the game: a
// seat away, back or resigned (tables/sit_ins.h), told to everybody in the history, and the end
// of a game whose players have all resigned.
#pragma once

// A new game takes the hosts' sit-ins: every seat there, none in force before the months.
void sit_ins_start();
// The months begin: the sit-ins given while the clans were chosen take effect. A game whose
// players have all resigned by then ends (GAME_QUIT).
void sit_ins_begin_months();
