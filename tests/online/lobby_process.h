// `rediz_server run` for the online tests: its own nats-server on a free loopback port pair,
// its store in the test's folder, the game program given (the real rediz, or a stand-in),
// stopped at the end of the test. The commands `new`, `status` and `log` run against it.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

struct CommandRun {
    int status = -1;
    std::string out, err;
};

struct LobbyProcess {
    pid_t pid = -1;
    int port = 0;
    std::string store;
    std::string url() const { return "nats://127.0.0.1:" + std::to_string(port); }
    std::string secret_file() const { return store + "/lobby.secret"; }
    ~LobbyProcess();
};

// Starts the lobby; true once `status` answers (at most 15 s). `extra` are more options of run.
bool start_lobby(LobbyProcess* lobby, const std::string& dir, const std::string& game_program,
                 const std::vector<std::string>& extra = {});
void stop_lobby(LobbyProcess* lobby);
// rediz_server COMMAND ARGS... against the lobby's store, killed after guard_seconds.
CommandRun run_server_command(const LobbyProcess& lobby, const std::vector<std::string>& args,
                              unsigned guard_seconds = 30);
// The game id and the links `new` printed; empty when it failed.
struct NewGame {
    std::string id;
    std::vector<std::string> links;
};
NewGame new_game(const LobbyProcess& lobby, const std::vector<std::string>& options);
// The pid of the lobby's nats-server (from its store).
pid_t lobby_nats_pid(const LobbyProcess& lobby);
// Waits (at most `seconds`) until `done` holds, checking every 50 ms.
bool wait_until(double seconds, bool (*done)(void*), void* arg);
