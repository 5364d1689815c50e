// The words the screens show for a general's rank and unit type, indexed by the record's value.
#pragma once
#include "text/text.h"

extern const TextId rank_names[3];  // tr() gives the words
extern const TextId unit_type_names[3];
