// The processes `rediz_server run` starts: its own nats-server and the game processes. Each
// is started with the arguments and environment given, in a folder, and stopped by its id
// (never by a name): SIGTERM, then SIGKILL if it lingers.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

// Starts `argv` (argv[0] looked up in PATH when it has no slash) in `dir`, with `env_add`
// ("NAME=VALUE") added to this process's environment, its output appended to `log`
// (or this process's own when empty). -1 when it cannot be started.
pid_t start_child(const std::vector<std::string>& argv, const std::string& dir,
                  const std::vector<std::string>& env_add, const std::string& log);
// SIGTERM, SIGKILL after `grace_ms`; waits for it.
void stop_child(pid_t pid, int grace_ms = 5000);
// One ended child, without waiting: its id (0 when none has ended) and its exit status.
pid_t reap_child(int* status);
// True while the process runs (and is not a zombie of ours).
bool child_running(pid_t pid);
// The folder of the running program (for the game program beside it).
std::string own_program_dir();
// Seconds on the monotonic clock.
double monotonic_seconds();
void sleep_ms(int ms);
