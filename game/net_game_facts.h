// What the game tells the net host of itself: the date and the players' clans.
#pragma once

// Offers them, and gives the game the net host's number of players when it runs on it.
void offer_net_game_facts();
