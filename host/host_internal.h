// Between the common host layer and the hosts.
#pragma once

// The usage text of the running program, for the parser's messages.
void host_print_usage_line(const char* program);
// The seed a host found for itself (the net host's, in its game's log), as --seed would give it.
void host_fix_seed(long long seed);
