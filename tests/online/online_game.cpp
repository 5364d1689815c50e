/*
 * Sets up a game on a nats-server of the test's own, runs game processes against it and plays the
 * seats by script. create_online_game must come first: it starts the server, opens the connection
 * kept in the OnlineGame, and makes the stream and bucket the other functions use.
 * start_game_process then forks a game, and play_seats acts for all the seats over that one
 * connection, reading their screen frames and sending the key a frame asks for. Results gather in
 * the SeatPlay; afterwards the log and status readers show what the game left on the server.
 */
#include "online_game.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "frame/named_keys.h"
#include "frame/screen.h"
#include "host/key_script.h"
#include "online/frame_events.h"
#include "online/key_log.h"
#include "online/key_log_stream.h"
#include "online/seat_messages.h"
#include "tests/support/run_program.h"

namespace {

// Goes both into the secret file and into the server's user list, so the two agree and the
// connection and the game processes can log in.
const char* lobby_password = "test-lobby-password";
// The title's three questions, answered by the game itself before any seat's key.
constexpr size_t TITLE_KEYS = 3;

// The monotonic clock does not jump when the system time is set, so deadlines built on it hold.
int64_t now_ms() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Reads one digit after the prefix: "rediz.0123456789ab.2.screen" gives 2. A subject of another
// game gives 0, and a character that is not a digit gives a number outside 0 to 9, so callers must
// check the range before using it as an index.
int seat_of(const std::string& game, const char* subject) {
    std::string prefix = "rediz." + game + ".";
    if (std::strncmp(subject, prefix.c_str(), prefix.size()) != 0) return 0;
    return subject[prefix.size()] - '0';
}

}  // namespace

// The connection is closed while its server still runs; the server goes last.
OnlineGame::~OnlineGame() {
    nats_close(&lobby);
    stop_nats_server(&server);
}

// A failed step returns at once and leaves what was already started in g, whose destructor closes
// it. The grace goes into the log's options record and is not kept in g.
bool create_online_game(OnlineGame* g, const std::string& dir, int players, uint32_t seed, int grace) {
    g->dir = dir + "/game";
    g->players = players;
    g->seed = seed;
    // mkdir makes one level, so `dir` itself must exist already.
    mkdir(g->dir.c_str(), 0755);
    write_fixture_data(g->dir);
    g->secret_file = dir + "/lobby.secret";
    write_file(g->secret_file, std::string(lobby_password) + "\n");
    chmod(g->secret_file.c_str(), 0600);
    std::string users = std::string("authorization { users = [ { user: rediz, password: \"") + lobby_password +
                        "\" } ] }\n";
    mkdir((dir + "/nats").c_str(), 0755);
    if (!start_nats_server(&g->server, dir + "/nats", users)) return false;
    NatsConnectOptions connect;
    connect.want_jetstream = true;
    connect.keep_trying = true;
    std::string why;
    if (nats_open_lobby(&g->lobby, g->server.url(), g->secret_file, connect, &why) != nats_opened) return false;
    jsStreamConfig stream;
    jsStreamConfig_Init(&stream);
    stream.Name = "REDIZ_GAME";
    // In a NATS subject `*` stands for exactly one token, so this one stream takes the log of any
    // game id, which is why add_online_game needs no stream of its own. Seat subjects such as
    // rediz.ID.1.key have four tokens and stay out of it.
    const char* subjects[] = {"rediz.*.log"};
    stream.Subjects = subjects;
    stream.SubjectsLen = 1;
    stream.Storage = js_FileStorage;
    jsStreamInfo* info = nullptr;
    if (js_AddStream(&info, g->lobby.js, &stream, nullptr, nullptr) != NATS_OK) return false;
    // The reply belongs to the caller once js_AddStream succeeds; freeing it does not touch the
    // stream.
    jsStreamInfo_Destroy(info);
    kvConfig bucket;
    kvConfig_Init(&bucket);
    bucket.Bucket = "REDIZ_GAMES";
    kvStore* kv = nullptr;
    if (js_CreateKeyValue(&kv, g->lobby.js, &bucket) != NATS_OK) return false;
    // Frees the local handle; the bucket stays on the server, and game_status opens it again by
    // name.
    kvStore_Destroy(kv);
    online::GameOptions options;
    options.players = players;
    options.seed = seed;
    options.grace = grace;
    uint64_t seq = 0;
    return online::append_record(g->lobby.js, online::log_subject(g->game),
                                 online::format_record(online::options_record(options)), 0, "lobby",
                                 seq) == online::AppendResult::appended;
}

// Needs the stream from create_online_game. Players and seed are the first game's, while grace
// keeps the default of GameOptions, even if the first game was given another.
bool add_online_game(OnlineGame* g, const std::string& game) {
    online::GameOptions options;
    options.players = g->players;
    options.seed = g->seed;
    uint64_t seq = 0;
    return online::append_record(g->lobby.js, online::log_subject(game),
                                 online::format_record(online::options_record(options)), 0, "lobby",
                                 seq) == online::AppendResult::appended;
}

// The paths in g must be absolute, because the child changes folder before it opens the error file
// and hands on the secret file's path. A failed fork returns -1 to the caller.
pid_t start_game_process(const OnlineGame& g, int n, int idle_seconds, const std::string& game) {
    std::string online = "--online=" + (game.empty() ? g.game : game), nats = "--nats=" + g.server.url(),
                idle = "--net-idle=" + std::to_string(idle_seconds),
                err = g.dir + "/process-" + std::to_string(n) + ".err";
    // Empties the stdio buffers so that the child does not begin with a copy of output still
    // pending here.
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(g.dir.c_str()) != 0) _exit(71);
        int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(fd, 2);
        // Set in the child after the fork, so the test's own environment is unchanged.
        setenv("REDIZ_NATS_SECRET_FILE", g.secret_file.c_str(), 1);
        execl(REDIZ_BIN, REDIZ_BIN, "--host=net", online.c_str(), nats.c_str(), idle.c_str(), "--tick-ms=0",
              static_cast<char*>(nullptr));
        // Reached when execl fails; wait_process then reports 127, as a shell does for a command
        // it cannot run.
        _exit(127);
    }
    return pid;
}

// Flattens the pieces into two parallel lists, one entry a key: a piece of seat 2 with three keys
// adds 2 three times to `seat` and its three codes to `code`. Pieces of seat 0 are left out, since
// the game answers the title itself.
SeatPlay seat_play(const HotSeatScript& script) {
    SeatPlay play;
    for (const SeatKeys& p : script.pieces) {
        if (p.seat == 0) continue;
        // One buffer serves all pieces and calls; a piece is parsed into at most 256 codes.
        static uint16_t codes[256];
        int bad = 0;
        int n = parse_key_script(p.keys.data(), static_cast<int>(p.keys.size()), codes, 256, &bad);
        for (int i = 0; i < n; ++i) {
            play.seat.push_back(p.seat);
            play.code.push_back(codes[i]);
        }
    }
    return play;
}

namespace {

// The text of a decoded picture, a line a row (UTF-8).
std::string view_text(const FrameView& view) {
    // screen_row_utf8 is given no picture, so the view is put into the global `screen` for the
    // loop and the former contents are put back after it. Nothing may return in between, or the
    // test would go on with a seat's picture in `screen`.
    static Screen keep;
    keep = screen;
    screen.rows = view.rows;
    std::memcpy(screen.cells, view.cells, sizeof screen.cells);
    std::string text;
    // Four bytes, the longest UTF-8 sequence, for each column, and one for the closing zero.
    char line[SCREEN_COLS * 4 + 1];
    for (int row = 0; row < view.rows; ++row) {
        screen_row_utf8(row, line, sizeof line);
        text += line;
        text += '\n';
    }
    screen = keep;
    return text;
}

// `gone_from` counts script keys, while `back_at` counts the whole log, the title's three
// included. With gone_from 10 and back_at 20 the seat is away while the log holds 13 to 19 keys;
// with back_at 0 it stays away. The default gone_seat 0 matches no seat, as they count from 1.
bool gone(const SeatPlay& play, int seat, uint32_t log_keys) {
    return seat == play.gone_seat && log_keys >= TITLE_KEYS + play.gone_from &&
           (play.back_at == 0 || log_keys < play.back_at);
}

// `user` is the SeatPlay that play_seats puts in the sink; the line's text is not kept.
void count_history(void* user, const char*, int) { ++static_cast<SeatPlay*>(user)->history_lines; }

// `at` is the log place now awaited and `seat` the one awaited there. Nothing is flushed here: the
// caller publishes the true key next on the same connection, which keeps the order, so the game
// meets the noise first.
void send_noise(OnlineGame& g, int seat, uint32_t at) {
    auto send = [&](const std::string& subject, const std::string& text) {
        natsConnection_Publish(g.lobby.conn, subject.c_str(), text.data(), static_cast<int>(text.size()));
    };
    std::string a = std::to_string(at);
    for (int other = 1; other <= online::MAX_SEATS; ++other)
        if (other != seat) send(online::seat_subject(g.game, other, "key"), a + " 7181");  // Enter
    std::string mine = online::seat_subject(g.game, seat, "key");
    // (A key for a later place from the awaited seat is not among them: once the game is there
    // and awaits that seat again, it is that seat's own key, taken in turn.)
    const std::string texts[] = {std::to_string(at - 1) + " 7181",
                                 a + " 15104",  // F1: the client's own view
                                 a + " 130",    // a Shift-JIS lead byte alone
                                 a + " 65298",  // a sit-in's code: "seat 2 away"
                                 a + " 0",
                                 a + " 65536",
                                 a + "  7181",
                                 a,
                                 "",
                                 "hello 0",
                                 a + " 7181 1",
                                 a + " 7181" + std::string(40, ' '),
                                 std::string(100000, '9')};
    for (const std::string& text : texts) send(mine, text);
    // This seat number is beyond the game's players, and the next subject ends in "keys" instead
    // of "key".
    send("rediz." + g.game + ".9.key", a + " 7181");
    send("rediz." + g.game + "." + std::to_string(seat) + ".keys", a + " 7181");
    send(online::seat_subject(g.game, seat, "hello"), "hello -1");
    send(online::seat_subject(g.game, seat, "hello"), std::string(5000, 'h'));
}

}  // namespace

// With `until_log` 0 the seats send script keys until the log holds `until_keys` of them, the
// title's not counted. With `until_log` set, that length of the whole log ends the play instead
// and `until_keys` is not looked at.
bool play_seats(OnlineGame& g, SeatPlay& play, size_t until_keys, const std::vector<pid_t>& processes,
                int seconds) {
    // Indexed by seat number, so entry 0 is unused. A seat's frames are decoded into the same view
    // one after another, so the views must outlive the loop's turns.
    static FrameView views[online::MAX_SEATS + 1];
    FrameSink sink;
    sink.user = &play;
    sink.history = count_history;
    natsSubscription* screens = nullptr;
    std::string subject = "rediz." + g.game + ".*.screen";
    if (natsConnection_SubscribeSync(&screens, g.lobby.conn, subject.c_str()) != NATS_OK) return false;
    // Waits for the server's answer, so the subscription is in place before the first hello can
    // bring a frame.
    natsConnection_Flush(g.lobby.conn);
    uint32_t last_frame[online::MAX_SEATS + 1] = {};
    // The log place a seat last answered after the script, so that a repeated frame does not use
    // up another answer.
    uint32_t answered_at[online::MAX_SEATS + 1] = {};
    uint32_t log_keys = 0;
    int answer = 0;
    int64_t deadline = now_ms() + seconds * 1000LL, next_hello = 0;
    // Indexed by log place; -1 means not sent, or measured already. The first script key goes out
    // at place 3 and is timed in sent_at[3]; the first frame with `at` 4 looks there and closes
    // the measurement.
    std::vector<double> sent_at(play.code.size() + TITLE_KEYS + 1, -1.0);
    timespec t0{};
    auto ms_now = [&] {
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        return (t.tv_sec - t0.tv_sec) * 1000.0 + (t.tv_nsec - t0.tv_nsec) / 1e6;
    };
    clock_gettime(CLOCK_MONOTONIC, &t0);
    bool done = false;
    while (!done && now_ms() < deadline) {
        if (now_ms() >= next_hello) {
            // Every seat says hello as the clients do (more often, so that a new process is
            // found at once); the first asks for the whole screen.
            for (int s = 1; s <= g.players; ++s)
                if (!gone(play, s, log_keys))
                natsConnection_PublishString(g.lobby.conn, online::seat_subject(g.game, s, "hello").c_str(),
                                             online::format_hello(last_frame[s]).c_str());
            natsConnection_Flush(g.lobby.conn);
            next_hello = now_ms() + 500;
            // Memory is sampled for the first process alone, at each hello. The largest value is
            // kept, so a process that has ended, whose status no longer has the field, does not
            // lower it.
            if (!processes.empty()) {
                std::string status = read_file("/proc/" + std::to_string(processes[0]) + "/status");
                size_t at = status.find("VmHWM:");
                if (at != std::string::npos)
                    play.peak_kb = std::max(play.peak_kb, std::atol(status.c_str() + at + 6));
                // A process's own memory: what many game processes on one machine do not share.
                std::string rollup = read_file("/proc/" + std::to_string(processes[0]) + "/smaps_rollup");
                long own = 0;
                for (const char* field : {"Private_Clean:", "Private_Dirty:"}) {
                    size_t f = rollup.find(field);
                    if (f != std::string::npos) own += std::atol(rollup.c_str() + f + std::strlen(field));
                }
                play.private_kb = std::max(play.private_kb, own);
            }
        }
        // The play ends when every process has ended (the game over, or refused); they are
        // left for the caller to reap and read their status.
        size_t ended = 0;
        for (pid_t pid : processes) {
            // With WNOHANG, waitid also returns 0 when the child still runs and then leaves si_pid
            // 0. The zeroed struct and the pid comparison tell the two cases apart.
            siginfo_t info{};
            if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                info.si_pid == pid)
                ++ended;
        }
        // Without the check for an empty list, 0 ended of 0 processes would end the play at once.
        if (!processes.empty() && ended == processes.size()) done = true;
        natsMsg* msg = nullptr;
        // The wait of 100 ms paces the loop: when no frame comes, it still goes round to send
        // hellos, look at the processes and check the deadline.
        if (natsSubscription_NextMsg(&msg, screens, 100) != NATS_OK) continue;
        int seat = seat_of(g.game, natsMsg_GetSubject(msg));
        FrameHeader header;
        // The range check comes first because `seat` indexes the arrays below.
        if (seat >= 1 && seat <= g.players &&
            frame_read_header(reinterpret_cast<const uint8_t*>(natsMsg_GetData(msg)), natsMsg_GetDataLength(msg),
                              &header)) {
            last_frame[seat] = header.frame;
            ++play.frames;
            play.frame_bytes += natsMsg_GetDataLength(msg);
            // The first frame that names a longer log answers the key that made it longer.
            if (header.at >= 1 && header.at - 1 < sent_at.size() && sent_at[header.at - 1] >= 0) {
                play.key_to_frame_ms.push_back(ms_now() - sent_at[header.at - 1]);
                // Cleared so that later frames with the same log length do not count the key
                // again.
                sent_at[header.at - 1] = -1.0;
            }
            FrameHeader decoded;
            if (frame_decode(reinterpret_cast<const uint8_t*>(natsMsg_GetData(msg)), natsMsg_GetDataLength(msg),
                             views[seat], &decoded, &sink) == FRAME_OK &&
                !(decoded.flags & FRAME_MORE)) {
                if (decoded.flags & FRAME_WAITING) ++play.waiting_views;
                std::string text = view_text(views[seat]);
                // Two texts mark a turn's screen, the command menu and the money line of the
                // status panel. Either one, shown to a seat that is not the awaited one, is kept
                // as a leak with its whole picture.
                bool turn = text.find(u8"(1)情報") != std::string::npos ||
                            text.find(u8"　金　：") != std::string::npos;
                if (turn && decoded.awaited != seat) play.leaks.push_back(text);
            }
            // Turns a log place into a script index by taking off the title's three keys: `at` 3
            // is script key 0 and `at` 10 is key 7.
            size_t index = header.at >= TITLE_KEYS ? header.at - TITLE_KEYS : play.code.size();
            // Frames of different seats may arrive behind one another, so the known log length can
            // only grow; gone() depends on it.
            if (header.at > log_keys) log_keys = header.at;
            if (play.until_log > 0) {
                // After the script: every seat still there answers at its turn.
                if (header.at >= play.until_log) done = true;
                else if ((header.flags & FRAME_YOUR_TURN) && header.awaited == seat && !gone(play, seat, log_keys) &&
                         answered_at[seat] != header.at) {
                    static const uint16_t answers[] = {key_code("esc"), 0x0938, key_code("f5")};
                    // The script's key is used while there is one for this place and this seat.
                    // Otherwise the next of the three answers goes out; the counter is shared by
                    // the seats, so the cycle runs on from one seat to another.
                    uint16_t code = index < play.code.size() && play.seat[index] == seat ? play.code[index]
                                                                                          : answers[answer++ % 3];
                    std::string key = online::format_key_message({header.at, code});
                    natsConnection_PublishString(g.lobby.conn, online::seat_subject(g.game, seat, "key").c_str(),
                                                 key.c_str());
                    natsConnection_Flush(g.lobby.conn);
                    answered_at[seat] = header.at;
                }
            } else if (index >= until_keys || index >= play.code.size()) done = done || index >= until_keys;
            else if ((header.flags & FRAME_YOUR_TURN) && header.awaited == seat && play.seat[index] == seat) {
                // The message names the place as well as the key. A repeated frame for the same
                // place makes the seat send the same message again.
                std::string key = online::format_key_message({header.at, play.code[index]});
                if (play.noise) send_noise(g, seat, header.at);
                // A key sent again keeps its first time, so the measured delay runs from the first
                // sending.
                if (sent_at[header.at] < 0) sent_at[header.at] = ms_now();
                natsConnection_PublishString(g.lobby.conn, online::seat_subject(g.game, seat, "key").c_str(),
                                             key.c_str());
                natsConnection_Flush(g.lobby.conn);
                // An index is one less than the count: sending key 7 makes this 8. It does not go
                // back when an earlier place is answered again.
                if (index + 1 > play.sent_up_to) play.sent_up_to = index + 1;
            }
        }
        natsMsg_Destroy(msg);
    }
    natsSubscription_Destroy(screens);
    return done;
}

// Polls every 20 ms, and looks at least once even when `seconds` is 0. At the deadline the process
// is left running and not reaped, so the caller can wait again.
int wait_process(pid_t pid, int seconds) {
    int64_t deadline = now_ms() + seconds * 1000LL;
    for (;;) {
        int status = 0;
        pid_t r = waitpid(pid, &status, WNOHANG);
        // A death by signal is told from a normal exit by adding 128, as shells do: SIGKILL,
        // signal 9, gives 137.
        if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (r < 0) return -2;  // reaped already
        if (now_ms() >= deadline) return -1;
        usleep(20 * 1000);
    }
}

// A log that cannot be read gives the same empty string as a log without records.
std::string log_lines(OnlineGame& g) {
    online::LogContents log;
    if (online::read_log(g.lobby.js, online::log_subject(g.game), log) != online::ReadResult::read) return "";
    std::string all;
    for (const std::string& line : log.lines) all += line + "\n";
    return all;
}

// Records that do not parse or are of another kind, such as the options record, are passed over.
// When the log cannot be read, `*keys` is left as it was, so the caller should set it beforehand.
std::string log_as_script(OnlineGame& g, int* keys) {
    online::LogContents log;
    if (online::read_log(g.lobby.js, online::log_subject(g.game), log) != online::ReadResult::read) return "";
    std::string script;
    int n = 0;
    for (const std::string& line : log.lines) {
        online::LogRecord record;
        if (!online::parse_record(line, record) || record.kind != online::RecordKind::key) continue;
        char name[32];
        int used = 0;
        key_notation(static_cast<uint16_t>(record.code), 0, name, sizeof name, &used);
        script += name;
        ++n;
    }
    if (keys) *keys = n;
    return script;
}

std::string game_status(OnlineGame& g) {
    kvStore* kv = nullptr;
    kvEntry* entry = nullptr;
    std::string value;
    // The second call runs only if the bucket opened. The value is copied into the string before
    // the entry that owns the text is destroyed.
    if (js_KeyValue(&kv, g.lobby.js, "REDIZ_GAMES") == NATS_OK &&
        kvStore_Get(&entry, kv, g.game.c_str()) == NATS_OK)
        value = kvEntry_ValueString(entry);
    kvEntry_Destroy(entry);
    kvStore_Destroy(kv);
    return value;
}

// For a comparison with an online game, `players` and `seed` must be those given to
// create_online_game, since they reach this run as options and not through the keys.
std::string hot_seat_save(const std::string& keys, int players, uint32_t seed) {
    HeadlessRun run;
    run.dir = fresh_dir("hot-seat");
    write_fixture_data(run.dir);
    run.keys = keys;
    run.options = {"--seed=" + std::to_string(seed), "--players=" + std::to_string(players)};
    run.guard_seconds = 60;
    RunResult r = run_headless(run);
    return file_exists(run.dir + "/rediz.sav") ? read_file(run.dir + "/rediz.sav") : std::string();
}
