// The game program's start-up: pictures, scenario, initial values and the title screen.
#pragma once
#include <cstdint>

void preload_pictures();
void check_battlefield_file();
void init_game_values();
int16_t title_screen();
// Pictures, battlefield check and scenario, with the loading line; ends the program when
// the pictures or battlefields are broken, and returns 0 after the scenario's message.
int16_t load_game_files(const char* scenario_path);
// The whole start-up sequence up to the monthly cycle; returns the exit status when the
// program is to end before a game starts.
int game_main(const char* scenario_path);
