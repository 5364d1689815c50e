// The land's facts (F2) as the frame events carry them to a seat of an online game, and back
// into the land view's own record on the seat's side.
#pragma once

#include "host/land_view.h"
#include "online/frame_events.h"

void land_facts_to_frame(const LandFacts& facts, FrameLand* out);
void land_facts_from_frame(const FrameLand& land, LandFacts* out);
