/*
 * Turns a game's options into one line of name=value words and back, and builds the key records
 * that follow that line in a log. parse_game_options serves both a request, where the seed may be
 * absent, and the stored record, where it must be present. It works on a local copy, so the
 * caller's options change only when every word has passed.
 */
#include "server/game_options.h"

#include <sstream>

#include "files/shipped_scenarios.h"
#include "host/key_script.h"
#include "online/link.h"

namespace {

// A decimal number without sign or leading zero, at most max.
bool read_number(const std::string& text, long max, long* out) {
    // Ten digits at most keep the sum within 9,999,999,999, which a 64-bit long holds, before it
    // is compared with max. So "0" passes, while an empty text, "007" and "-1" are refused.
    if (text.empty() || text.size() > 10 || (text.size() > 1 && text[0] == '0')) return false;
    long n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    if (n > max) return false;
    *out = n;
    return true;
}

}  // namespace

std::string format_game_options(const GameOptions& o, bool with_seed) {
    std::string t = "players=" + std::to_string(o.players);
    if (with_seed) t += " seed=" + std::to_string(o.seed);
    t += " temper=" + std::to_string(o.temper) + " lang=" + o.lang + " scenario=" + o.scenario +
         " grace=" + std::to_string(o.grace);
    return t;
}

bool parse_game_options(const std::string& words, SeedWord seed, GameOptions* out, std::string* why,
                        bool* seed_given_out) {
    GameOptions o;
    std::istringstream in(words);
    std::string word;
    // The names met so far, each between spaces, so that the search for a whole name cannot hit a
    // part of another.
    std::string seen;
    bool seed_given = false;
    while (in >> word) {
        size_t eq = word.find('=');
        std::string name = word.substr(0, eq), value = eq == std::string::npos ? "" : word.substr(eq + 1);
        if (eq == std::string::npos || seen.find(" " + name + " ") != std::string::npos) {
            *why = "'" + word + "' is not an option or is given twice";
            return false;
        }
        seen += " " + name + " ";
        long n = 0;
        if (name == "players") {
            if (!read_number(value, link_max_seats, &n) || n < 1) {
                *why = "players is a number from 1 to 8";
                return false;
            }
            o.players = static_cast<int>(n);
        } else if (name == "seed") {
            // The largest seed is 2^32 - 1, the most a 32-bit unsigned holds.
            if (!read_number(value, 4294967295L, &n)) {
                *why = "the seed is a number from 0 to 4294967295";
                return false;
            }
            o.seed = static_cast<unsigned>(n);
            seed_given = true;
        } else if (name == "temper") {
            if (value != "1" && value != "2") {
                *why = "temper is 1 or 2";
                return false;
            }
            o.temper = value[0] - '0';
        } else if (name == "lang") {
            if (value != "ja" && value != "en") {
                *why = "lang is ja or en";
                return false;
            }
            o.lang = value;
        } else if (name == "scenario") {
            if (value != "-" && !scenario_name_fits(value.c_str())) {
                *why = "a scenario is named by 1-16 of a-z, 0-9, - and _";
                return false;
            }
            o.scenario = value;
        } else if (name == "grace") {
            if (!read_number(value, max_grace_seconds, &n)) {
                *why = "grace is a number of seconds up to a week (604800)";
                return false;
            }
            o.grace = static_cast<int>(n);
        } else {
            *why = "'" + name + "' is not an option of a game";
            return false;
        }
    }
    // The number of players must be named although GameOptions starts it at 1; a missing temper,
    // lang, scenario or grace quietly keeps its default.
    if (seen.find(" players ") == std::string::npos) {
        *why = "a game needs its number of players";
        return false;
    }
    if (seed == seed_required && !seed_given) {
        *why = "the options have no seed";
        return false;
    }
    *out = o;
    if (seed_given_out) *seed_given_out = seed_given;
    return true;
}

std::string options_record(const GameOptions& options) { return "options " + format_game_options(options, true); }

bool parse_options_record(const std::string& line, GameOptions* out) {
    if (line.rfind("options ", 0) != 0) return false;
    std::string why;
    return parse_game_options(line.substr(8), seed_required, out, &why);
}

int digit_key_code(char digit) {
    // The character fills the low byte and the scan code stands above it: with a scan code of 2,
    // '1' (49) gives 2 × 256 + 49 = 561.
    return scan_code_for_char(static_cast<uint8_t>(digit)) * 256 + static_cast<uint8_t>(digit);
}

std::vector<std::string> title_answer_records(const GameOptions& options) {
    auto key0 = [](char digit) { return "key 0 " + std::to_string(digit_key_code(digit)); };
    // The records must keep the order of the title's questions, as nothing in a record says which
    // one it answers. The temper has to be a single digit for '0' + temper to be its key, which
    // parse_game_options ensures.
    return {key0('1'), key0(static_cast<char>('0' + options.temper)), key0('2')};
}
