// rediz_server: the lobby of online games and its commands.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "generated/rediz_config.h"
#include "online/link.h"
#include "server/child_processes.h"
#include "server/game_options.h"
#include "server/lobby.h"
#include "server/lobby_commands.h"
#include "server/server_store.h"

namespace {

// The defaults and ranges named here are plain text: 4222 and 60 repeat values in LobbySettings,
// so a change there has to be made here as well.
const char usage[] =
    "usage: rediz_server COMMAND [options]\n"
    "  run [--store=DIR] [--port=N] [--listen=ADDR] [--nats=URL[,URL...]]\n"
    "      the lobby: starts its own nats-server (client port N, default 4222, WebSocket on\n"
    "      N+1, on loopback unless --listen) or uses the servers of --nats, and runs each\n"
    "      game's process while its seats are there\n"
    "      --rediz=PATH   the game program (default: the rediz beside rediz_server)\n"
    "      --data=DIR     the shipped data the game processes fill their folders from\n"
    "      --link-host=H  the server's name in the links (default: the listening address)\n"
    "      --game-option=OPTION  one more option for every game process (e.g. --net-idle=30)\n"
    "      --over-grace=SECONDS  how long a finished game's links still work (60)\n"
    "  new --players=N [--temper=1|2] [--scenario=NAME] [--grace=SECONDS] [--lang=ja|en]\n"
    "      creates a game; prints its id, then one link a seat\n"
    "      --seed=N       the game's seed (a replay's or a test's) instead of a random one\n"
    "  status [--json]\n"
    "      each game: its id, seats, year and month, and its process while one runs\n"
    "  log GAME --keys=FILE\n"
    "      writes the game's keys to FILE and prints the options with which\n"
    "      rediz --host=headless --keys=FILE replays it\n"
    "every command: --store=DIR (default ~/.local/state/rediz-server), --nats=URL (default\n"
    "the local lobby's server)\n";

// The game processes run in their games' folders, so a folder or program named relative to
// where the lobby was started would be looked for in the wrong place.
std::string absolute(const std::string& path) {
    // An empty path stays empty, so an option that was not given does not turn into the current
    // folder. Started in /srv, "games" becomes "/srv/games"; if the current folder cannot be read,
    // the path is returned unchanged.
    if (path.empty() || path[0] == '/') return path;
    char here[4096];
    if (!getcwd(here, sizeof here)) return path;
    return std::string(here) + "/" + path;
}

// Returns 2 for a wrong command line, distinct from the 1 of a client command that was understood
// but failed, so main can return the call directly.
int fail(const std::string& text) {
    std::fprintf(stderr, "rediz_server: %s\ntry 'rediz_server --help'\n", text.c_str());
    return 2;
}

// Accepts digits only, so signs and spaces that strtol would take are refused. Ten digits leave
// room for the largest seed, 4294967295; *out is written only on success.
bool number(const std::string& text, long min, long max, long* out) {
    if (text.empty() || text.size() > 10) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    long n = std::strtol(text.c_str(), nullptr, 10);
    if (n < min || n > max) return false;
    *out = n;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return fail("no command");
    std::string command = argv[1];
    if (command == "--help" || command == "-h") {
        std::fputs(usage, stdout);
        return 0;
    }
    if (command == "--version") {
        std::printf("rediz_server %s\n", REDIZ_VERSION);
        return 0;
    }
    // The command is checked before the options because the loop below decides by command which
    // options are allowed.
    if (command != "run" && command != "new" && command != "status" && command != "log")
        return fail("unknown command '" + command + "'");

    LobbySettings lobby;
    CommandSettings settings;
    GameOptions game;
    // Zero marks --players as not given. The option itself accepts nothing below 1, so the check
    // before command_new can tell the two apart.
    game.players = 0;
    bool json = false, seed_given = false;
    std::string game_id, keys;
    // Each branch tests command, name and value together, so an option of another command or a
    // value out of range falls through to the final error. Repeating an option replaces its
    // earlier value, except for --game-option, which adds to a list.
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        size_t eq = arg.find('=');
        // Only the first '=' splits, so "--game-option=--net-idle=30" gives the value
        // "--net-idle=30". Without any '=' the whole argument is the name.
        std::string name = arg.substr(0, eq), value = eq == std::string::npos ? "" : arg.substr(eq + 1);
        // "--store=" with nothing after it counts as having no value and is refused.
        bool has_value = eq != std::string::npos && !value.empty();
        long n = 0;
        if (command == "log" && arg[0] != '-' && game_id.empty()) {
            // Only the first bare word becomes the game's id; a second one finds game_id filled
            // and ends in the error below.
            game_id = arg;
        } else if (name == "--store" && has_value) {
            // The store and the NATS address go to both settings, since run reads one structure
            // and the other commands the other.
            settings.store = lobby.store = value;
        } else if (name == "--nats" && has_value) {
            settings.nats = lobby.nats = value;
        } else if (command == "run" && name == "--port" && number(value, 1, 65534, &n)) {
            // The range ends at 65534 because the WebSocket listener takes the port after this
            // one, at most 65535.
            lobby.port = static_cast<int>(n);
        } else if (command == "run" && name == "--listen" && has_value) {
            lobby.listen = value;
        } else if (command == "run" && name == "--rediz" && has_value) {
            lobby.game_program = value;
        } else if (command == "run" && name == "--data" && has_value) {
            lobby.data_dir = value;
        } else if (command == "run" && name == "--over-grace" && number(value, 0, 86400, &n)) {
            lobby.over_grace = static_cast<int>(n);
        } else if (command == "run" && name == "--game-option" && has_value) {
            lobby.game_options.push_back(value);
        } else if (command == "run" && name == "--link-host" && has_value) {
            lobby.link_host = value;
        } else if (command == "new" && name == "--players" && number(value, 1, link_max_seats, &n)) {
            game.players = static_cast<int>(n);
        } else if (command == "new" && name == "--temper" && (value == "1" || value == "2")) {
            // The value is exactly "1" or "2" here, so subtracting '0' from its one character
            // gives the number.
            game.temper = value[0] - '0';
        } else if (command == "new" && name == "--grace" && number(value, 0, max_grace_seconds, &n)) {
            game.grace = static_cast<int>(n);
        } else if (command == "new" && name == "--scenario" && has_value) {
            game.scenario = value;
        } else if (command == "new" && name == "--seed" && number(value, 0, 4294967295L, &n)) {
            // The upper bound is the largest 32-bit unsigned value, so the cast loses nothing.
            game.seed = static_cast<unsigned>(n);
            // A seed of 0 is valid, so the value alone could not show whether one was given.
            seed_given = true;
        } else if (command == "new" && name == "--lang" && (value == "ja" || value == "en")) {
            game.lang = value;
        } else if (command == "status" && arg == "--json") {
            json = true;
        } else if (command == "log" && name == "--keys" && has_value) {
            keys = value;
        } else {
            return fail("'" + arg + "' is not an option of " + command + " (or its value is out of range)");
        }
    }
    // Filled in after the loop, so the default folder is looked up only when no --store was given.
    if (settings.store.empty()) settings.store = lobby.store = default_store_dir();
    if (settings.store.empty()) return fail("no home folder: give --store=DIR");

    if (command == "run") {
        // Only run needs this: the other commands use the store from this process, whose folder
        // does not change.
        settings.store = lobby.store = absolute(lobby.store);
        lobby.data_dir = absolute(lobby.data_dir);
        // A bare name such as "rediz" is left alone, since putting the current folder before it
        // would turn it into a path.
        if (lobby.game_program.find('/') != std::string::npos) lobby.game_program = absolute(lobby.game_program);
        if (lobby.game_program.empty()) {
            std::string dir = own_program_dir();
            // If the folder of this program cannot be found, the bare name is used instead of the
            // wrong path "/rediz".
            lobby.game_program = dir.empty() ? "rediz" : dir + "/rediz";
        }
        return run_lobby(lobby);
    }
    if (command == "new") {
        if (game.players == 0) return fail("new needs --players=N (1 to 8)");
        return command_new(settings, game, seed_given);
    }
    if (command == "status") return command_status(settings, json);
    // The id and --keys are checked before connecting, so a mistake in either exits with 2 without
    // touching the server.
    if (!is_lower_hex(game_id, link_game_digits)) return fail("log needs a game's id (12 hexadecimal digits)");
    if (keys.empty()) return fail("log needs --keys=FILE");
    return command_log(settings, game_id, keys);
}
