// Drawing the strategic map from its polygon table: the coastlines of the islands, lakes,
// the country seeds (the game's country_pos) and extra shaping points per country. Every
// land pixel goes to the country whose seed or shaping point is nearest over land; the
// coasts and the borders between countries are drawn as set pixels, so that each country
// is one closed region around its seed.
#pragma once
#include <string>

#include "map_fill.h"

// Reads the table at path and draws the map into out. On a malformed table or a map in
// which some seed does not fill exactly its own closed region, prints the reason (file and
// line where there is one) and returns false.
bool draw_strategic_map(const std::string& path, Bitmap& out);
