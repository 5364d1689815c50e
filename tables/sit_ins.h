// The seats of a game whose players sit at their own machines that the computer plays for: a
// player away (until he is back) or resigned (for good). His countries are then the computer's
// to play, as if he had delegated them all, his defences and battles too, and no key is awaited
// from him; the countries' own rule is left as it stood, so that a player who comes back finds
// what he ruled directly and what he had delegated himself as he left them.
#pragma once

constexpr signed char SEAT_THERE = 0;
constexpr signed char SEAT_AWAY = 1;
constexpr signed char SEAT_RESIGNED = 2;

// Seat p's sit-in, SEAT_THERE for a seat outside 1..8.
int seat_sit_in(int p);
// Whether the computer plays player p's clan now: he resigned, or he is away while another
// player is there to play on (a game whose players are all away waits for them: it is never
// played on by the computer alone).
bool computer_plays_for(int p);
// Whether the key the game awaits now is the computer's to give: it is awaited from a seat the
// computer plays for (and, once the game has ended, from any seat sat in for), from the first
// month on.
bool awaited_key_is_computers();
// Whether every player who still holds a clan has resigned (and at least one has).
bool every_player_resigned();
