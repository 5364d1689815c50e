/*
 * Formats the game's current year and month with the translated pattern, cut to 31 bytes, for the
 * message history.
 */
#include "game/history_keeping.h"

#include <cstdio>

#include "frame/text_history.h"
#include "tables/game_state.h"
#include "tables/world.h"
#include "text/text.h"

void history_date_from_calendar() {
    char date[32];
    std::snprintf(date, sizeof date, tr(T_HISTORY_DATE), static_cast<int>(game.year),
                  static_cast<int>(game.month));
    history_set_date(date);
}
