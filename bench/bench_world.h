// What the benchmarks share: the shipped data loaded into the game's tables as the start of a
// computer-only game, and a copy of that state to go back to between runs.
#pragma once

// Opens a headless host with no keys and reads the shipped scenario, pictures and
// battlefields from the build's data folder (the benchmark's working folder). Exits with a
// message when they are missing.
void bench_open_world();
// The game state as bench_open_world left it: every country the computer's, January 1560.
void bench_save_state();
void bench_restore_state();
