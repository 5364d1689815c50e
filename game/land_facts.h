// What the game tells the hosts' land view (F2): the map, and who holds each country.
#pragma once

// From now on F2 shows the land of the game's records.
void offer_land_view();
