// Between the common host layer and the hosts.
#pragma once

// The usage text of the running program, for the parser's messages.
void host_print_usage_line(const char* program);
