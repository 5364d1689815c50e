/*
 * Maps rank and unit values to text ids; the order must match the RANK_ and UNIT_ constants.
 */
#include "tables/record_labels.h"
#include "text/text.h"

const TextId rank_names[3] = {T_RANK_DAIMYO, T_RANK_LORD, T_RANK_GENERAL};
const TextId unit_type_names[3] = {T_UNIT_CAVALRY, T_UNIT_FOOT, T_UNIT_GUNS};
