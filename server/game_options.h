// A game's options as `new` asks for them and as its log's first record keeps them, and the
// server's answers to the title's questions that follow that record.
#pragma once
#include <string>
#include <vector>

constexpr int default_grace_seconds = 600;
constexpr int max_grace_seconds = 7 * 24 * 3600;

struct GameOptions {
    int players = 1;
    unsigned seed = 0;
    int temper = 1;  // the computer's temper, 1 or 2, as the title asks it
    std::string lang = "ja";
    std::string scenario = "-";  // a shipped scenario's name, "-" for the default one
    int grace = default_grace_seconds;
};

// "players=N [seed=SEED] temper=T lang=L scenario=NAME grace=S" (the seed when with_seed),
// the words of `new`'s request and of the options record.
std::string format_game_options(const GameOptions& options, bool with_seed);
// Whether the words may or must name the seed: a request may (a replay's or a test's
// chosen seed), the options record must.
enum SeedWord { seed_optional, seed_required };
// Reads those words back (any order, each at most once; players always), checking every
// value's range; false and *why otherwise. *seed_given tells whether a seed was named.
bool parse_game_options(const std::string& words, SeedWord seed, GameOptions* out, std::string* why,
                        bool* seed_given = nullptr);

// The log's first record: "options players=N seed=SEED temper=T lang=L scenario=NAME grace=S".
std::string options_record(const GameOptions& options);
// The record back; false for anything else.
bool parse_options_record(const std::string& line, GameOptions* out);

// The `key 0 CODE` records that answer the title's questions: the message speed (the first
// choice: each viewer sets his own), the temper, and a new game rather than a saved one.
std::vector<std::string> title_answer_records(const GameOptions& options);
// The key code a digit's key sends (scan × 256 + character).
int digit_key_code(char digit);
