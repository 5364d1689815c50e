// An online game goes on through the faults of its machines: its game process killed (kill -9)
// in the middle of a month, of a battle between two players, at a hand-over, while it takes a
// key, the moment its append of a key is acknowledged (before the game takes it) and while it
// waits idle, and its nats-server killed and started again. After each the
// game goes on from where it was, and in the end it is the hot-seat game of the same keys and
// seed: the awaited seat sees the hot-seat game's last screen, and the log the server kept
// replays offline to that screen, with every key once. Two game processes of one game: only
// one of them appends, the other stops. On a three-node cluster, each node killed in turn
// mid-game loses nothing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/key_script.h"
#include "lobby_process.h"
#include "server/child_processes.h"
#include "tests/support/nats_server_process.h"
#include "tests/support/run_program.h"
#include "tests/support/shell_tools.h"

namespace {

// A war between the two players' clans in their first month (when the shuffle gives the
// attacker his turn before the defender's), then months of rest: hand-overs, a battle fought
// by both players, a few months' turns.
std::string war_then_rest() {
    std::string war = "532<enter><space><esc>50<enter>1<space><space><esc>5541<enter>";
    return "1<enter>1"
           "1<enter>"
           "2<enter>1"
           "<space>" +
           war + "<space>88<space>8<space>88<space>8<space>88";
}

std::vector<uint16_t> parse_keys(const std::string& script) {
    std::vector<uint16_t> keys(KEY_SCRIPT_MAX);
    int bad = 0;
    int n = parse_key_script(script.data(), static_cast<int>(script.size()), keys.data(), KEY_SCRIPT_MAX, &bad);
    keys.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return keys;
}

// The screens of a headless trace, one a key taken.
std::vector<std::string> trace_screens(const std::string& trace) {
    std::vector<std::string> screens;
    size_t at = 0, from = 0;
    while ((at = trace.find("== key ", from)) != std::string::npos) {
        screens.push_back(trace.substr(from, at - from));
        from = trace.find('\n', at);
        if (from == std::string::npos) break;
        ++from;
    }
    return screens;
}

int first_screen_with(const std::vector<std::string>& screens, const char* text, int from = 0) {
    for (int i = from; i < static_cast<int>(screens.size()); ++i)
        if (screens[static_cast<size_t>(i)].find(text) != std::string::npos) return i;
    return -1;
}

struct HotSeat {
    RunResult run;
    std::vector<std::string> screens;
};

HotSeat play_hot_seat(const std::string& dir, const std::string& keys, const std::string& seed) {
    HeadlessRun run;
    run.dir = dir;
    run.keys = keys;
    run.options = {"--seed=" + seed, "--players=2"};
    run.trace = true;
    run.guard_seconds = 60;
    HotSeat h;
    EXPECT_TRUE(copy_game_data(dir)) << dir;
    h.run = run_headless(run);
    h.screens = trace_screens(h.run.trace);
    return h;
}

// The seed `log` prints among the options that replay the game.
std::string seed_of(const std::string& options) {
    size_t at = options.find("--seed=");
    if (at == std::string::npos) return "";
    size_t end = options.find_first_of(" \n", at);
    return options.substr(at + 7, end - at - 7);
}

// The pid of the game's process in `status --json`, 0 while none runs.
pid_t game_pid(const LobbyProcess& lobby, const std::string& game) {
    CommandRun r = run_server_command(lobby, {"status", "--json"}, 10);
    size_t at = r.out.find("\"id\":\"" + game + "\"");
    if (at == std::string::npos) return 0;
    size_t pid = r.out.find("\"pid\":", at);
    if (pid == std::string::npos) return 0;
    return static_cast<pid_t>(std::atol(r.out.c_str() + pid + 6));
}

// The game program of this build has the net host (the game process of an online game).
bool net_host_built() {
    static int built = -1;
    if (built < 0) built = run_shell(std::string("'") + REDIZ_BIN + "' --help 2>&1 | grep -q -- --online=") == 0;
    return built == 1;
}

bool exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// The exit status of our child `pid` once it ends (at most `seconds`), -1 if it did not.
int wait_exit(pid_t pid, int seconds) {
    for (int i = 0; i < seconds * 20; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        usleep(50 * 1000);
    }
    return -1;
}

struct Driver {
    pid_t pid = -1;
    std::string out, err;
    ~Driver() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};

enum class Fault {
    game_process,
    game_process_taking_key,
    game_process_idle,
    nats_server,
    none_but_note_the_process,  // the point before the process dies by itself mid-append
    none_but_expect_a_new_one,  // the point after
};

struct Point {
    const char* where;
    int index;  // the key of the script the game asks for when the fault strikes
    Fault fault;
};

// A game of the lobby's, the hot-seat game of its keys and seed, and the seat driver that
// plays it.
struct OnlineGame {
    std::string dir, game, seed, keys, control, screens;
    HotSeat hot;
    Driver driver;
};

// Finds a seed whose hot-seat game has the war between the players (it happens only when the
// month's shuffle lets the attacker move first), before any server is started.
void choose_seed(const std::string& dir, OnlineGame* g) {
    g->dir = dir;
    g->keys = war_then_rest();
    for (int seed = 1; seed <= 60 && g->seed.empty(); ++seed) {
        HotSeat h = play_hot_seat(fresh_dir("hot-seat"), "112" + g->keys, std::to_string(seed));
        if (first_screen_with(h.screens, u8"(1)移動") >= 0) {
            g->seed = std::to_string(seed);
            g->hot = h;
        }
    }
    ASSERT_FALSE(g->seed.empty()) << "no seed of 60 gave the war";
    ASSERT_EQ(g->hot.run.status, 3) << "the hot-seat game uses every key\n" << g->hot.run.err;
}

// The lobby's game of that seed.
void create_game(const LobbyProcess& lobby, OnlineGame* g) {
    NewGame made = new_game(lobby, {"--players=2", "--seed=" + g->seed});
    ASSERT_FALSE(made.id.empty());
    g->game = made.id;
}

// A seed chosen, then the lobby's game of it.
void make_game(const LobbyProcess& lobby, const std::string& dir, OnlineGame* g) {
    choose_seed(dir, g);
    if (!testing::Test::HasFatalFailure()) create_game(lobby, g);
}

void start_driver(const LobbyProcess& lobby, OnlineGame* g, const std::string& urls, const std::string& pause_at) {
    write_file(g->dir + "/game.keys", g->keys);
    g->control = g->dir + "/control";
    g->screens = g->dir + "/screens";
    mkdir(g->control.c_str(), 0700);
    mkdir(g->screens.c_str(), 0700);
    g->driver.err = g->dir + "/driver.err";
    g->driver.pid = start_child({SEAT_DRIVER_BIN, "--nats=" + urls, "--secret-file=" + lobby.secret_file(),
                                 "--game=" + g->game + ":2:" + g->dir + "/game.keys", "--seconds=150",
                                 "--control=" + g->control, "--pause-at=" + pause_at, "--screens=" + g->screens},
                                g->dir, {}, g->driver.err);
    ASSERT_GT(g->driver.pid, 0);
}

// Waits until the driver stands at key `index`.
void wait_paused(const OnlineGame& g, int index) {
    ASSERT_TRUE(wait_for(
        [&] {
            return exists(g.control + "/paused") && std::atoi(read_file(g.control + "/paused").c_str()) == index;
        },
        600))
        << "the game never asked for key " << index << "\n"
        << read_file(g.driver.err);
}

// Lets the driver go on (with `go`: see seat_driver's --control), and waits until it has
// read it. (It may reach its next pause at once: what it consumed is what tells.)
void resume(const OnlineGame& g, const std::string& go = "") {
    write_file(g.control + "/go", go);
    ASSERT_TRUE(wait_for([&] { return !exists(g.control + "/go"); }, 600));
}

// The game took every key; the awaited seat sees the hot-seat game's last screen; the server's
// log is the hot-seat script, every key once, and replays offline to the same screen.
void expect_the_hot_seat_game(const LobbyProcess& lobby, OnlineGame* g) {
    int status = wait_exit(g->driver.pid, 150);
    if (status >= 0) g->driver.pid = -1;
    ASSERT_EQ(status, 0) << "the game did not take every key\n" << read_file(g->driver.err);

    const std::string& last = g->hot.run.screen;
    std::string seat1 = read_file(g->screens + "/" + g->game + ".1.txt");
    std::string seat2 = read_file(g->screens + "/" + g->game + ".2.txt");
    EXPECT_TRUE(seat1 == last || seat2 == last) << "hot-seat:\n"
                                                << last << "seat 1:\n"
                                                << seat1 << "seat 2:\n"
                                                << seat2;

    CommandRun log = run_server_command(lobby, {"log", g->game, "--keys=" + g->dir + "/log.keys"});
    ASSERT_EQ(log.status, 0) << log.err;
    EXPECT_EQ(parse_keys(read_file(g->dir + "/log.keys")), parse_keys("112" + g->keys));
    HotSeat replay = play_hot_seat(fresh_dir("replay"), read_file(g->dir + "/log.keys"), seed_of(log.out));
    EXPECT_EQ(replay.run.screen, last);
}

TEST(GameFaults, AGameGoesOnThroughKilledProcessesAndServerAsTheHotSeatGame) {
    if (!nats_server_available()) GTEST_SKIP() << "no nats-server here";
    if (!net_host_built()) GTEST_SKIP() << "this build's rediz has no net host";
    std::string dir = test_dir();
    OnlineGame g;
    choose_seed(dir, &g);
    if (HasFatalFailure()) return;
    const HotSeat& hot = g.hot;

    // The points, as keys of the script (the trace's screens count the title's three too).
    const int title = 3;
    int hand_over = first_screen_with(hot.screens, u8"代わってください", title + 6);
    int battle = first_screen_with(hot.screens, u8"(1)移動");
    int second_month = first_screen_with(hot.screens, u8"代わってください", battle + 1);
    int mid_month = first_screen_with(hot.screens, u8"(1)情報",
                                      first_screen_with(hot.screens, u8"代わってください", second_month + 1) + 1);
    ASSERT_GT(hand_over, 0);
    ASSERT_GT(mid_month, battle);
    // The process that appends the key after the nats-server's restart dies of itself the moment
    // its append is acknowledged (the net host's test switch): the key is stored, not shown.
    const int dies_at = battle - title + 5;
    std::vector<Point> points = {
        {"before a death mid-append", dies_at, Fault::none_but_note_the_process},
        {"after the death mid-append", dies_at + 1, Fault::none_but_expect_a_new_one},
        {"at a hand-over", hand_over - title, Fault::game_process},
        {"while taking a key", hand_over - title + 2, Fault::game_process_taking_key},
        {"mid-battle", battle - title + 1, Fault::game_process},
        {"nats-server", battle - title + 3, Fault::nats_server},
        {"mid-month", mid_month - title, Fault::game_process},
        {"while idle", mid_month - title + 2, Fault::game_process_idle},
    };
    std::sort(points.begin(), points.end(), [](const Point& a, const Point& b) { return a.index < b.index; });
    for (size_t i = 1; i < points.size(); ++i) ASSERT_LT(points[i - 1].index, points[i].index) << points[i].where;
    std::string pause_at;
    for (const Point& p : points) pause_at += (pause_at.empty() ? "" : ",") + std::to_string(p.index);

    // The lobby's game processes inherit the switch; the key record it names counts the title's.
    setenv("REDIZ_TEST_DIE_AFTER_APPEND", std::to_string(title + dies_at + 1).c_str(), 1);
    LobbyProcess lobby;
    bool started = start_lobby(&lobby, dir, REDIZ_BIN, {"--data=" + std::string(REDIZ_DATA_DIR)});
    unsetenv("REDIZ_TEST_DIE_AFTER_APPEND");
    ASSERT_TRUE(started) << read_file(dir + "/lobby.log");
    create_game(lobby, &g);
    if (HasFatalFailure()) return;
    const std::string& game = g.game;
    start_driver(lobby, &g, lobby.url(), pause_at);
    if (HasFatalFailure()) return;

    pid_t noted = 0;
    for (const Point& p : points) {
        SCOPED_TRACE(p.where);
        wait_paused(g, p.index);
        if (HasFatalFailure()) return;
        pid_t before = 0;
        ASSERT_TRUE(wait_for([&] { return (before = game_pid(lobby, game)) > 0; }, 100));
        std::string go;
        switch (p.fault) {
            case Fault::none_but_note_the_process: noted = before; break;
            case Fault::none_but_expect_a_new_one:
                EXPECT_NE(before, noted) << "the process that appended the key should have died";
                break;
            case Fault::game_process_idle:
                // Nothing sent for a while: the process is waiting, with nothing in flight.
                sleep(2);
                [[fallthrough]];
            case Fault::game_process: kill(before, SIGKILL); break;
            case Fault::game_process_taking_key:
                // The driver kills it the moment the key is on its way.
                go = "kill " + std::to_string(before) + "\n";
                break;
            case Fault::nats_server: {
                pid_t nats = lobby_nats_pid(lobby);
                ASSERT_GT(nats, 0);
                kill(nats, SIGKILL);
                ASSERT_TRUE(
                    wait_for([&] { return lobby_nats_pid(lobby) != nats && lobby_nats_pid(lobby) > 0; }, 200))
                    << "the lobby started no nats-server again\n"
                    << read_file(dir + "/lobby.log");
                break;
            }
        }
        resume(g, go);
        if (p.fault == Fault::game_process || p.fault == Fault::game_process_idle ||
            p.fault == Fault::game_process_taking_key) {
            // A new process takes the game over (the driver's hello wakes it).
            ASSERT_TRUE(wait_for(
                [&] {
                    pid_t now = game_pid(lobby, game);
                    return now > 0 && now != before;
                },
                300))
                << "no game process after the kill\n"
                << read_file(dir + "/lobby.log");
        }
    }

    expect_the_hot_seat_game(lobby, &g);
}

// The command line and folder of a running process, to start a second one like it.
std::vector<std::string> command_line_of(pid_t pid, std::string* cwd) {
    std::string raw = read_file("/proc/" + std::to_string(pid) + "/cmdline");
    std::vector<std::string> argv;
    for (size_t at = 0; at < raw.size();) {
        size_t end = raw.find('\0', at);
        if (end == std::string::npos) end = raw.size();
        argv.push_back(raw.substr(at, end - at));
        at = end + 1;
    }
    char buf[4096];
    ssize_t n = readlink(("/proc/" + std::to_string(pid) + "/cwd").c_str(), buf, sizeof buf - 1);
    *cwd = n > 0 ? std::string(buf, static_cast<size_t>(n)) : "";
    return argv;
}

bool running(pid_t pid) {
    std::string stat = read_file("/proc/" + std::to_string(pid) + "/stat");
    size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

TEST(GameFaults, OfTwoGameProcessesForOneGameOnlyOneAppends) {
    if (!nats_server_available()) GTEST_SKIP() << "no nats-server here";
    if (!net_host_built()) GTEST_SKIP() << "this build's rediz has no net host";
    std::string dir = test_dir();
    LobbyProcess lobby;
    ASSERT_TRUE(start_lobby(&lobby, dir, REDIZ_BIN, {"--data=" + std::string(REDIZ_DATA_DIR)}))
        << read_file(dir + "/lobby.log");
    OnlineGame g;
    make_game(lobby, dir, &g);
    if (HasFatalFailure()) return;
    start_driver(lobby, &g, lobby.url(), "4,20");
    if (HasFatalFailure()) return;

    wait_paused(g, 4);
    if (HasFatalFailure()) return;
    pid_t first = 0;
    ASSERT_TRUE(wait_for([&] { return (first = game_pid(lobby, g.game)) > 0; }, 100));
    std::string cwd;
    std::vector<std::string> argv = command_line_of(first, &cwd);
    ASSERT_GT(argv.size(), 1u);
    pid_t second = start_child(argv, cwd, {std::string("REDIZ_NATS_SECRET_FILE=") + lobby.secret_file()},
                               dir + "/second.log");
    ASSERT_GT(second, 0);
    // Both have read the log and wait for the same key.
    sleep(2);
    ASSERT_TRUE(running(second)) << read_file(dir + "/second.log");
    resume(g);

    // The next keys: both take each, both append it expecting the same last record; the
    // first append lands and the other process, refused, stops.
    wait_paused(g, 20);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(wait_for([&] { return running(first) != running(second); }, 100))
        << "exactly one of the two goes on\n"
        << read_file(dir + "/second.log");
    resume(g);
    expect_the_hot_seat_game(lobby, &g);
    if (running(second)) kill(second, SIGKILL);
    waitpid(second, nullptr, 0);
}

// The three-node cluster of tests/online/support/nats_cluster.sh, stopped at the end.
struct Cluster {
    std::string dir, urls;
    std::string script = std::string(REDIZ_SOURCE_DIR) + "/tests/online/support/nats_cluster.sh";
    int run(const std::string& args, std::string* out = nullptr) {
        std::string file = dir + ".out";
        int status = run_shell(script + " " + args + " > '" + file + "' 2>> '" + dir + ".err'");
        if (out) *out = trimmed(read_file(file));
        return status;
    }
    ~Cluster() {
        if (!dir.empty()) run("stop '" + dir + "'");
    }
};

TEST(GameFaults, OnAThreeNodeClusterEachNodeKilledInTurnLosesNothing) {
    if (!nats_server_available() || !have_program("curl")) GTEST_SKIP() << "no nats-server or curl here";
    if (!net_host_built()) GTEST_SKIP() << "this build's rediz has no net host";
    std::string dir = test_dir();
    Cluster cluster;
    cluster.dir = dir + "/cluster";
    int started = cluster.run("start '" + cluster.dir + "' 300", &cluster.urls);
    if (started == 77) GTEST_SKIP() << read_file(cluster.dir + ".err");
    ASSERT_EQ(started, 0) << read_file(cluster.dir + ".err");
    // The cluster is the operator's, without users: this test is about its nodes, not the seats'
    // rights, which the lobby's own server enforces in the other tests.
    LobbyProcess lobby;
    ASSERT_TRUE(
        start_lobby(&lobby, dir, REDIZ_BIN, {"--data=" + std::string(REDIZ_DATA_DIR), "--nats=" + cluster.urls}))
        << read_file(dir + "/lobby.log");
    OnlineGame g;
    make_game(lobby, dir, &g);
    if (HasFatalFailure()) return;
    start_driver(lobby, &g, cluster.urls, "6,14,22");
    if (HasFatalFailure()) return;

    const int points[] = {6, 14, 22};
    for (int node = 1; node <= 3; ++node) {
        SCOPED_TRACE("node " + std::to_string(node));
        wait_paused(g, points[node - 1]);
        if (HasFatalFailure()) return;
        if (node > 1) {
            ASSERT_EQ(cluster.run("restart '" + cluster.dir + "' " + std::to_string(node - 1)), 0)
                << read_file(cluster.dir + ".err");
        }
        ASSERT_EQ(cluster.run("kill '" + cluster.dir + "' " + std::to_string(node)), 0);
        resume(g);
    }
    ASSERT_EQ(cluster.run("restart '" + cluster.dir + "' 3"), 0) << read_file(cluster.dir + ".err");
    expect_the_hot_seat_game(lobby, &g);
}

}  // namespace
