// Before saving, every country must have exactly one lord: its daimyo or one castle lord.
#pragma once

enum LordProblem { LORDS_OK = 0, LORDS_NONE = 1, LORDS_SEVERAL = 2 };

// Counts the daimyo and castle lords of each country over the BUSHO list, country 0 first.
// Returns LORDS_OK, or the problem of the first failing country with its index in *country.
int editor_check_lords(int* country);
