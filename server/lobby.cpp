/*
 * Runs the game server's control loop: it prepares the store, starts or joins a NATS server,
 * answers requests for new games and status, and starts a game's process when one of its seats is
 * heard. run_lobby sets this up in order and hands over to serve, which polls on one thread, so
 * the functions share the Lobby struct without locks. The store on disk says which games exist,
 * the maps in memory which have a process. NATS users are not edited singly: write_config rebuilds
 * them from the store and reload_nats has the server read them.
 */
#include "server/lobby.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>

#include "online/link.h"
#include "online/nats_session.h"
#include "server/child_processes.h"
#include "server/game_log.h"
#include "server/game_options.h"
#include "server/game_state_words.h"
#include "server/nats_config.h"
#include "server/seat_password.h"
#include "server/server_store.h"

namespace {

// The handler only sets this flag, as little else is allowed inside a signal handler; serve looks
// at it between rounds. reap_children sets it too when nats-server cannot be started again.
volatile sig_atomic_t stop_requested = 0;
void on_stop_signal(int) { stop_requested = 1; }

// A woken game that dies at once is not started again sooner than this.
constexpr double wake_interval = 2.0;
// How often the lobby looks for games that have ended.
constexpr double over_check_interval = 2.0;

// What the lobby knows while it runs. running and by_pid hold the same pairs seen from both ends:
// wake_game fills them together and reap_children clears them. woken and over_since live only in
// memory, so a restarted lobby begins their times afresh.
struct Lobby {
    LobbySettings settings;
    std::string url;          // where the lobby and the game processes connect
    std::string secret;
    std::string lobby_hash;
    // Stays -1 when the lobby was given the URL of a server it does not run.
    pid_t nats_pid = -1;
    NatsSession session;
    natsSubscription* requests = nullptr;  // rediz.lobby.*
    natsSubscription* hellos = nullptr;    // rediz.*.*.hello
    natsSubscription* keys = nullptr;      // rediz.*.*.key
    std::map<std::string, pid_t> running;  // game -> its process
    std::map<std::string, double> woken;   // game -> when it was last started
    std::map<pid_t, std::string> by_pid;
    std::map<std::string, double> over_since;  // game -> when its end was first seen
    double next_over_check = 0;
};

void say(const std::string& text) { std::fprintf(stderr, "rediz_server: %s\n", text.c_str()); }

// Writes the whole configuration anew from the store, so a game must be stored, or marked over,
// before this is called. Games that are over add no seat users, which is how their links close.
bool write_config(Lobby& lobby) {
    NatsConfig config;
    config.listen = lobby.settings.listen;
    config.port = lobby.settings.port;
    config.store = lobby.settings.store;
    config.pid_file = lobby.settings.store + "/nats.pid";
    config.lobby_hash = lobby.lobby_hash;
    for (const StoredGame& g : stored_games(lobby.settings.store))
        if (!g.over)
            for (const SeatUser& s : g.seats) config.seats.push_back(s);
    return write_store_file(lobby.settings.store + "/nats.conf", nats_config_text(config));
}

// Asks our nats-server to read its users again. (A server we do not run is not ours to
// change: its users are its operator's.)
void reload_nats(Lobby& lobby) {
    // Without the test, a nats_pid of -1 would make kill signal every process this user may
    // signal.
    if (lobby.nats_pid > 0) kill(lobby.nats_pid, SIGHUP);
}

bool start_own_nats(Lobby& lobby) {
    if (!write_config(lobby)) {
        say("cannot write " + lobby.settings.store + "/nats.conf");
        return false;
    }
    std::string conf = lobby.settings.store + "/nats.conf";
    lobby.nats_pid = start_child({"nats-server", "-c", conf, "-l", lobby.settings.store + "/nats.log"},
                                 lobby.settings.store, {}, lobby.settings.store + "/nats.log");
    if (lobby.nats_pid <= 0) {
        say("cannot start nats-server (is Debian's nats-server installed? tools/install-deps.sh --online)");
        return false;
    }
    // Started is not yet ready: the loop tries for up to 10 s to log in as the lobby, which shows
    // both that the port answers and that the lobby's user is known.
    double until = monotonic_seconds() + 10;
    while (monotonic_seconds() < until) {
        if (!child_running(lobby.nats_pid)) break;
        NatsSession probe;
        NatsConnectOptions options;
        options.timeout_ms = 500;
        if (nats_open(&probe, lobby.url, lobby_user, lobby.secret, options, nullptr) == nats_opened) {
            nats_close(&probe);
            return true;
        }
        sleep_ms(50);
    }
    say("nats-server did not start; its log is " + lobby.settings.store + "/nats.log");
    stop_child(lobby.nats_pid);
    lobby.nats_pid = -1;
    return false;
}

// A host set by the operator is used as it stands. An address that means every interface names no
// machine to connect to, so the host name takes its place; an IPv6 address gets brackets, ::1
// becoming [::1], to keep its colons apart from the port's.
std::string links_host(const Lobby& lobby) {
    if (!lobby.settings.link_host.empty()) return lobby.settings.link_host;
    const std::string& l = lobby.settings.listen;
    if (l == "0.0.0.0" || l == "::" || l.empty()) {
        char name[256];
        if (gethostname(name, sizeof name) == 0) return name;
        return "127.0.0.1";
    }
    return l.find(':') != std::string::npos ? "[" + l + "]" : l;
}

void reply(Lobby& lobby, natsMsg* msg, const std::string& text) {
    const char* to = natsMsg_GetReply(msg);
    if (to && *to) natsConnection_Publish(lobby.session.conn, to, text.data(), static_cast<int>(text.size()));
}

// True once the NATS server takes the new seat's password: the links work when printed.
bool seat_user_live(const Lobby& lobby, const std::string& game, const std::string& secret) {
    // The SIGHUP returns before the server has read its file again, so this logs in as seat 1
    // until that works or 5 s have passed. Seat 1 speaks for the others, as one write of the
    // configuration holds all the game's seats.
    double until = monotonic_seconds() + 5;
    while (monotonic_seconds() < until) {
        NatsSession seat;
        NatsConnectOptions options;
        options.timeout_ms = 500;
        NatsOpenResult r = nats_open(&seat, lobby.url, seat_user_name(game, 1), secret, options, nullptr);
        nats_close(&seat);
        if (r == nats_opened) return true;
        sleep_ms(100);
    }
    return false;
}

// The steps build on one another: options and seed, a free id, a secret and hash for each seat,
// the log, the store, the NATS users, and last the links. The answer is "ok" with the id and then
// one link to a line, or "error" with the reason.
std::string create_game(Lobby& lobby, const std::string& words) {
    GameOptions options;
    std::string why;
    bool seed_given = false;
    if (!parse_game_options(words, seed_optional, &options, &why, &seed_given)) return "error " + why;
    // The drawn seed goes into the options record, from which wake_game passes the same one at
    // each start of the game.
    if (!seed_given && !draw_u32(&options.seed)) return "error the system's random source gives nothing";
    StoredGame game;
    std::vector<std::string> secrets;
    for (int tries = 0; tries < 10 && game.id.empty(); ++tries) {
        std::string id;
        struct stat st;
        // An id counts as free when it has no folder in this store. A log already begun under it
        // by another lobby of the cluster is caught later, by append_first_records.
        if (draw_game_id(&id) && stat(game_dir(lobby.settings.store, id).c_str(), &st) != 0) game.id = id;
    }
    if (game.id.empty()) return "error no new game id could be drawn";
    game.options = options_record(options);
    game.players = options.players;
    for (int seat = 1; seat <= options.players; ++seat) {
        std::string secret;
        if (!draw_secret(&secret)) return "error the system's random source gives nothing";
        SeatUser user;
        user.game = game.id;
        user.seat = seat;
        // Only the hash goes into game.seats and so to the store; the plain secret is kept aside
        // for the login test and the link.
        user.hash = hash_password(secret);
        if (user.hash.empty()) return "error this system's crypt(3) makes no bcrypt hash";
        secrets.push_back(secret);
        game.seats.push_back(user);
    }
    std::vector<std::string> records = {game.options};
    for (const std::string& r : title_answer_records(options)) records.push_back(r);
    if (!append_first_records(lobby.session.js, game.id, records, &why)) return "error " + why;
    if (!store_game(lobby.settings.store, game, &why)) return "error " + why;
    if (!write_config(lobby)) return "error cannot write the NATS server's configuration";
    reload_nats(lobby);
    if (lobby.nats_pid > 0 && !seat_user_live(lobby, game.id, secrets[0]))
        return "error the NATS server did not take the new seats' users";

    std::string text = "ok " + game.id + "\n";
    OnlineLink link;
    link.host = links_host(lobby);
    link.port = lobby.settings.port;
    link.game = game.id;
    for (int seat = 1; seat <= options.players; ++seat) {
        link.seat = seat;
        link.secret = secrets[static_cast<size_t>(seat - 1)];
        text += format_link(link) + "\n";
    }
    say("new game " + game.id + " (" + format_game_options(options, false) + ")");
    return text;
}

std::string json_string(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        // The cast keeps bytes of 0x80 and above, the parts of UTF-8 letters, which a signed char
        // would make negative and so drop. Control characters are left out rather than escaped.
        if (static_cast<unsigned char>(c) < 0x20) continue;
        out += c;
    }
    return out + "\"";
}

// The process id comes from this lobby's own table and is null when the table has none. A year of
// 0 means that no date is known, so year and month are left out. The game counts as over if either
// the store or its state says so, which covers the time before its links are closed.
std::string game_status_json(Lobby& lobby, const StoredGame& g) {
    GameStateWords state = parse_game_state(read_game_state(lobby.session.js, g.id));
    auto it = lobby.running.find(g.id);
    pid_t pid = it != lobby.running.end() ? it->second : 0;
    std::string t = "{\"id\":" + json_string(g.id) + ",\"players\":" + std::to_string(g.players) + ",\"pid\":" +
                    (pid > 0 ? std::to_string(pid) : "null") + ",\"over\":" + (g.over || state.over ? "true" : "false");
    if (state.year) t += ",\"year\":" + std::to_string(state.year) + ",\"month\":" + std::to_string(state.month);
    t += ",\"seats\":[";
    for (size_t i = 0; i < state.seats.size(); ++i) t += (i ? "," : "") + json_string(state.seats[i]);
    t += "]}";
    return t;
}

std::string game_status_line(Lobby& lobby, const StoredGame& g) {
    GameStateWords state = parse_game_state(read_game_state(lobby.session.js, g.id));
    auto it = lobby.running.find(g.id);
    std::string t = g.id + "  players " + std::to_string(g.players);
    if (state.year) t += "  " + std::to_string(state.year) + "/" + std::to_string(state.month);
    if (!state.seats.empty()) {
        t += "  seats";
        for (size_t i = 0; i < state.seats.size(); ++i) t += (i ? "," : " ") + state.seats[i];
    }
    if (g.over || state.over) t += "  over";
    t += it != lobby.running.end() ? "  pid " + std::to_string(it->second) : "  no process";
    return t + "\n";
}

// Without games the plain answer is "no games" and the JSON one is an empty list.
std::string status_of_games(Lobby& lobby, bool json) {
    std::vector<StoredGame> games = stored_games(lobby.settings.store);
    if (!json) {
        std::string t;
        for (const StoredGame& g : games) t += game_status_line(lobby, g);
        return t.empty() ? "no games\n" : t;
    }
    std::string t = "[";
    for (size_t i = 0; i < games.size(); ++i) t += (i ? "," : "") + game_status_json(lobby, games[i]);
    return t + "]";
}

// Each hello or key of a seat can lead here, so the cheap tests come first: a running process,
// then a start less than 2 s ago, and only then the disk. A game this store does not hold is
// passed over, for the lobby that has it. A message turned away by the 2 s rule is not kept; a
// later one must wake the game.
void wake_game(Lobby& lobby, const std::string& game) {
    auto it = lobby.running.find(game);
    if (it != lobby.running.end() && child_running(it->second)) return;
    double now = monotonic_seconds();
    auto last = lobby.woken.find(game);
    if (last != lobby.woken.end() && now - last->second < wake_interval) return;
    std::string dir = game_dir(lobby.settings.store, game);
    struct stat st;
    if (stat((dir + "/over").c_str(), &st) == 0) return;
    StoredGame found;
    bool known = false;
    for (const StoredGame& g : stored_games(lobby.settings.store))
        if (g.id == game) {
            found = g;
            known = true;
        }
    GameOptions options;
    if (!known || !parse_options_record(found.options, &options)) return;
    std::vector<std::string> argv = {lobby.settings.game_program, "--host=net", "--online=" + game, "--nats=" + lobby.url,
                                     "--players=" + std::to_string(options.players),
                                     "--seed=" + std::to_string(options.seed), "--lang=" + options.lang};
    if (options.scenario != "-") argv.push_back("--scenario=" + options.scenario);
    if (!lobby.settings.data_dir.empty()) argv.push_back("--data=" + lobby.settings.data_dir);
    for (const std::string& o : lobby.settings.game_options) argv.push_back(o);
    // The process is told the path of the secret's file, not the secret itself.
    std::vector<std::string> env = {std::string(lobby_secret_env) + "=" + lobby_secret_path(lobby.settings.store),
                                    "REDIZ_HOME=" + dir};
    pid_t pid = start_child(argv, dir, env, dir + "/game.log");
    // Noted even when the start failed, so that it is not tried again at every key.
    lobby.woken[game] = now;
    if (pid <= 0) {
        say("cannot start " + lobby.settings.game_program + " for game " + game);
        return;
    }
    lobby.running[game] = pid;
    lobby.by_pid[pid] = game;
}

// rediz.GAME.SEAT.hello or .key: the game named, or empty.
std::string game_of_subject(const char* subject) {
    std::string s = subject;
    if (s.rfind("rediz.", 0) != 0) return "";
    // The id becomes part of a folder's path in wake_game, so only lowercase hex digits of the
    // right number are let through. "rediz." is the 6 characters skipped.
    std::string game = s.substr(6, link_game_digits);
    return is_lower_hex(game, link_game_digits) ? game : "";
}

// A game whose process says it is over keeps its seats' users for over_grace seconds (the
// players see its last screen and leave), then loses them: its links are refused from then.
void check_games_over(Lobby& lobby) {
    bool changed = false;
    double now = monotonic_seconds();
    for (const StoredGame& g : stored_games(lobby.settings.store)) {
        if (g.over) continue;
        // With an over_grace of 60, an end first seen at 100 s closes the links at the first check
        // from 160 s on. Once noted, the end stands and the state is not read again.
        auto seen = lobby.over_since.find(g.id);
        if (seen == lobby.over_since.end()) {
            if (!parse_game_state(read_game_state(lobby.session.js, g.id)).over) continue;
            seen = lobby.over_since.emplace(g.id, now).first;
            say("game " + g.id + " is over");
        }
        if (now - seen->second < lobby.settings.over_grace) continue;
        mark_game_over(lobby.settings.store, g.id);
        say("game " + g.id + ": its links are closed");
        changed = true;
    }
    if (changed && write_config(lobby)) reload_nats(lobby);
}

void handle_request(Lobby& lobby, natsMsg* msg) {
    std::string subject = natsMsg_GetSubject(msg);
    std::string data(natsMsg_GetData(msg), static_cast<size_t>(natsMsg_GetDataLength(msg)));
    if (subject == "rediz.lobby.new") reply(lobby, msg, create_game(lobby, data));
    else if (subject == "rediz.lobby.status") {
        check_games_over(lobby);
        reply(lobby, msg, status_of_games(lobby, data == "json"));
    }
}

// Collects ended children until reap_child gives 0. The lobby cannot work without its own
// nats-server, so that is started again at once, and the lobby stops if this fails. A game's
// process is only forgotten; the next hello or key wakes it.
void reap_children(Lobby& lobby) {
    int status;
    while (pid_t pid = reap_child(&status)) {
        if (pid == lobby.nats_pid) {
            say("nats-server ended; starting it again");
            lobby.nats_pid = -1;
            if (!start_own_nats(lobby)) stop_requested = 1;
            continue;
        }
        auto it = lobby.by_pid.find(pid);
        if (it == lobby.by_pid.end()) continue;
        // The game may already run under a newer process id, and that entry must stay when the
        // older process is collected.
        if (lobby.running[it->second] == pid) lobby.running.erase(it->second);
        lobby.by_pid.erase(it);
    }
}

bool subscribe(Lobby& lobby) {
    // Of several lobbies on one cluster, one answers each request (one game made, not one
    // each); every lobby hears every seat, and wakes the games of its own store.
    natsStatus s = natsConnection_QueueSubscribeSync(&lobby.requests, lobby.session.conn, "rediz.lobby.*", "lobby");
    if (s == NATS_OK) s = natsConnection_SubscribeSync(&lobby.hellos, lobby.session.conn, "rediz.*.*.hello");
    if (s == NATS_OK) s = natsConnection_SubscribeSync(&lobby.keys, lobby.session.conn, "rediz.*.*.key");
    return s == NATS_OK;
}

// Each round takes at most one message from each subscription, so a flood of keys cannot keep
// requests, ended children or finished games waiting for its end. A timeout of 0 returns at once,
// and the 5 ms sleep after a round without messages keeps the idle loop from spinning. A slow
// handler, such as create_game waiting for the server, delays all the rest.
void serve(Lobby& lobby) {
    while (!stop_requested) {
        bool busy = false;
        natsMsg* msg = nullptr;
        if (natsSubscription_NextMsg(&msg, lobby.requests, 0) == NATS_OK) {
            handle_request(lobby, msg);
            natsMsg_Destroy(msg);
            busy = true;
        }
        // A seat's hello or key only tells the lobby which game is wanted.
        for (natsSubscription* sub : {lobby.hellos, lobby.keys}) {
            if (natsSubscription_NextMsg(&msg, sub, 0) == NATS_OK) {
                std::string game = game_of_subject(natsMsg_GetSubject(msg));
                if (!game.empty()) wake_game(lobby, game);
                natsMsg_Destroy(msg);
                busy = true;
            }
        }
        reap_children(lobby);
        if (monotonic_seconds() >= lobby.next_over_check) {
            check_games_over(lobby);
            lobby.next_over_check = monotonic_seconds() + over_check_interval;
        }
        if (!busy) sleep_ms(5);
    }
}

// Gives the number of stream copies, which run_lobby caps at 3: five URLs make 3 copies, two make
// 2. A list that cannot be split counts as one server.
int nodes_in(const std::string& urls) {
    std::vector<std::string> list;
    return split_nats_urls(urls, &list) ? static_cast<int>(list.size()) : 1;
}

}  // namespace

int run_lobby(const LobbySettings& settings) {
    Lobby lobby;
    lobby.settings = settings;
    // Set before the store is prepared, so that files and folders made from here on, by the
    // children too unless they change it, are closed to group and others.
    umask(077);
    std::string why;
    if (!prepare_store(settings.store, &why) || !ensure_lobby_secret(settings.store, &lobby.secret, &why)) {
        say(why);
        return 1;
    }
    lobby.lobby_hash = hash_password(lobby.secret);
    if (lobby.lobby_hash.empty()) {
        say("this system's crypt(3) makes no bcrypt hash");
        return 1;
    }
    struct sigaction sa = {};
    sa.sa_handler = on_stop_signal;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    // A write to a closed connection then fails with an error instead of ending the lobby.
    signal(SIGPIPE, SIG_IGN);

    if (settings.nats.empty()) {
        std::string host = settings.listen == "0.0.0.0" || settings.listen == "::" ? "127.0.0.1" : settings.listen;
        if (host.find(':') != std::string::npos) host = "[" + host + "]";
        lobby.url = "nats://" + host + ":" + std::to_string(settings.port);
        NatsSession probe;
        NatsConnectOptions quick;
        quick.timeout_ms = 300;
        // Any answer, even a refused login, shows that the port is taken, so only an unreachable
        // address lets the lobby start its own server there.
        if (nats_open(&probe, lobby.url, "", "", quick, nullptr) != nats_unreachable) {
            nats_close(&probe);
            say("a server already answers at " + lobby.url + "; use it with --nats=" + lobby.url +
                " or choose another --port");
            return 1;
        }
        if (!start_own_nats(lobby)) return 1;
    } else {
        lobby.url = settings.nats;
    }
    store_nats_url(settings.store, lobby.url);

    NatsConnectOptions options;
    options.keep_trying = true;
    options.want_jetstream = true;
    options.name = "rediz lobby";
    int code = 1;
    if (nats_open(&lobby.session, lobby.url, lobby_user, lobby.secret, options, &why) != nats_opened) {
        say(why);
    } else if (!ensure_log_stream(lobby.session.js, settings.nats.empty() ? 1 : std::min(3, nodes_in(lobby.url)),
                                  &why)) {
        say(why);
    } else if (!subscribe(lobby)) {
        say("cannot subscribe to the lobby's subjects");
    } else {
        say("serving at " + lobby.url + " (WebSocket on port " + std::to_string(settings.port + 1) + "), store " +
            settings.store);
        serve(lobby);
        code = 0;
    }
    // Reached after a failed session or subscription too. The games are stopped first, while the
    // server they connect to still runs, each with up to 5 s before SIGKILL; the lobby's own
    // nats-server is stopped only after the lobby's session is closed.
    for (auto& [game, pid] : lobby.running) stop_child(pid);
    natsSubscription_Destroy(lobby.requests);
    natsSubscription_Destroy(lobby.hellos);
    natsSubscription_Destroy(lobby.keys);
    nats_close(&lobby.session);
    if (lobby.nats_pid > 0) stop_child(lobby.nats_pid);
    nats_library_close();
    return code;
}
