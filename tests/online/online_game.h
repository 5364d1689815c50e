// An online game for the tests, as the lobby would make it: a nats-server of the test's own,
// the game's stream and status bucket, its log's first record; game processes started as
// the lobby starts them (`rediz --host=net` in the game's folder); and seats that play the
// keys of a hot-seat script, each key sent by the seat that presses it at one keyboard, when
// that seat's frame says its turn has come.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "online/nats_session.h"
#include "tests/support/hot_seat_scripts.h"
#include "tests/support/nats_server_process.h"

struct OnlineGame {
    NatsServerProcess server;
    NatsSession lobby;
    std::string game = "0123456789ab";
    std::string dir;          // the game's folder (the fixture data)
    std::string secret_file;  // the lobby's password
    uint32_t seed = 1;
    int players = 2;
    ~OnlineGame();
};

// The server, the stream, the bucket and the log's options record; false when any failed.
bool create_online_game(OnlineGame* g, const std::string& dir, int players, uint32_t seed, int grace = 600);
// Another game on the same server and folder: its log's options record under id `game`.
bool add_online_game(OnlineGame* g, const std::string& game);
// Starts a game process (of g.game, or of `game` when given); its standard error goes to
// DIR/process-N.err.
pid_t start_game_process(const OnlineGame& g, int n, int idle_seconds = 30, const std::string& game = "");

struct SeatPlay {
    std::vector<int> seat;  // of each key, in order (the title's answered by the game)
    std::vector<uint16_t> code;
    size_t sent_up_to = 0;  // the keys sent so far (the highest index sent + 1)
    // What each seat was shown, decoded as its client would: the screens on which a seat saw
    // a turn's menu or status panel while another seat's key was awaited (should be none),
    // the waiting views and the history lines it was sent.
    std::vector<std::string> leaks;
    // Before each key, the seats also send what the game must not take: every other seat's
    // key for the same place, the awaited seat's with another AT, keys no seat may send,
    // malformed and oversized texts, a seat the game has not, a subject of no use.
    bool noise = false;
    // A seat gone (no hello, no key) once the script's keys before `gone_from` are in the log,
    // and back when `back_at` keys are; after the script, the seats still there answer
    // each question with the next of Esc, 8 and F5, which end a turn, a defence and a battle.
    int gone_seat = 0;
    size_t gone_from = 0, back_at = 0;
    size_t until_log = 0;  // with the answers after the script: play until the log holds this
    int waiting_views = 0;
    int history_lines = 0;
    // For the measured runs: the time from each key sent to the first frame after its
    // append, the frames' bytes and count, the first process's largest resident memory.
    std::vector<double> key_to_frame_ms;
    long frame_bytes = 0, frames = 0;
    long peak_kb = 0;
    long private_kb = 0;  // its own pages (not shared with other processes), at most
};
SeatPlay seat_play(const HotSeatScript& script);

// Plays until `until_keys` keys are in the log, every process named has ended, or `seconds`
// pass; true unless time ran out.
bool play_seats(OnlineGame& g, SeatPlay& play, size_t until_keys, const std::vector<pid_t>& processes,
                int seconds);
// The exit status of a process (waits up to `seconds`; -1 when it did not end).
int wait_process(pid_t pid, int seconds);
// The game's log, a record a line.
std::string log_lines(OnlineGame& g);
// The `key` records of the game's log, as a key script, and their count.
std::string log_as_script(OnlineGame& g, int* keys = nullptr);
// The game's entry in the status bucket (empty when none).
std::string game_status(OnlineGame& g);
// The save a hot-seat game of those keys leaves (empty when none).
std::string hot_seat_save(const std::string& keys, int players, uint32_t seed);
