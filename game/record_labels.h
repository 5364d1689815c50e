// The words the screens show for a general's rank and unit type, indexed by the record's value.
#pragma once

extern const char rank_names[3][5];
extern const char unit_type_names[3][7];
