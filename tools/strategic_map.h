// Drawing the strategic map from its source: coastlines in degrees, projected onto the
// picture by a thin-plate spline through the real places of the game's fixed seeds (its
// country_pos), and towns of each country. Every land pixel goes to the country of the
// nearest town over land; the coasts and the borders between countries are drawn as set
// pixels, so that each country is one closed region around its seed, and each country's
// number stands on a plate inside it that its fill flows around.
#pragma once
#include <string>

#include "map_fill.h"

// Reads the source at path and draws the map into out. On a malformed source, a seed outside
// its own country, a number with no room, or a map in which some seed does not fill exactly
// its own closed region, prints the reason (file and line where there is one) and returns
// false.
bool draw_strategic_map(const std::string& path, Bitmap& out);
