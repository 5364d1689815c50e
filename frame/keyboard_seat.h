// Who holds the keyboard: the player whose key the game awaits, and whether that player holds
// it alone (his own turn, his defence: what he is shown is his) or while everybody may look on
// (the clan choice, a hand-over's "my turn" press, a battle between two players' clans).
//
// The game tells it where the keyboard passes; a game at one keyboard never reads it. A host
// whose players sit at their own machines takes keys only from that seat, and shows the
// others a waiting view while it is held alone.
#pragma once

// Seat 0 is nobody's: the title's questions, answered before any player sits down.
constexpr int KEYBOARD_TITLE_SEAT = 0;

// Seat `seat` is awaited from now on, alone or with everybody looking on.
void keyboard_pass(int seat, bool alone);
// Nobody in particular holds the keyboard now (the computer's turns, the month's events):
// everybody looks on; the last seat stays the one a key would come from.
void keyboard_release();
int keyboard_seat();
bool keyboard_held_alone();
