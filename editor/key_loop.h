// The editor program: start-up, then one key after another until ESC.
#pragma once

// Loads path, shows the BUSHO list and runs the key loop. Returns the exit status: 0 after
// ESC, 1 when the file could not be loaded.
int editor_main(const char* path);

// Runs the key loop on the loaded tables until the author leaves.
void editor_key_loop();
