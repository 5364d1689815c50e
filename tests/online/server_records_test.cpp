// The lobby's own texts: a game's options as words and as its log's first record, the title's
// answers, the key script a log becomes, and the state a game process leaves for `status`.
#include <gtest/gtest.h>

#include "frame/named_keys.h"
#include "host/key_script.h"
#include "server/game_options.h"
#include "server/game_state_words.h"
#include "server/lobby_commands.h"

namespace {

// Runs the lobby's text conversions on literal strings, without a server or a game process.
// Options go out to a record and back, and title answers become key records. A sample log is
// turned into a key script that is then fed to parse_key_script, so the writer is checked against
// the reader that will use it. The last test reads a game's JSON state, including broken input.
// Each parser is also given input it must refuse or reduce to zeros.
TEST(ServerRecords, OptionsReadBackAndBadOnesAreRefused) {
    GameOptions o;
    o.players = 4;
    // The largest 32-bit value, 2^32 - 1; the bad list below holds the next number, 4294967296,
    // which must be refused rather than wrap to 0.
    o.seed = 4294967295u;
    o.temper = 2;
    o.lang = "en";
    o.scenario = "sengoku_b";
    o.grace = 30;
    GameOptions back;
    ASSERT_TRUE(parse_options_record(options_record(o), &back)) << options_record(o);
    EXPECT_EQ(options_record(back), options_record(o));
    EXPECT_EQ(options_record(o), "options players=4 seed=4294967295 temper=2 lang=en scenario=sengoku_b grace=30");

    // Among these are a missing player count, a leading zero (02) though its value is in range, a
    // word given twice, a scenario name that would climb out of a directory, an unknown word and a
    // word without a value.
    const char* bad[] = {"",         "temper=1",        "players=0",          "players=9",     "players=02",
                         "players=2 players=2", "players=2 temper=0", "players=2 lang=fr", "players=2 scenario=../a",
                         "players=2 grace=604801", "players=2 seed=4294967296", "players=2 colour=red",
                         "players=2 grace", "players=-1"};
    for (const char* words : bad) {
        // Declared anew for each case, so a message left by an earlier one cannot satisfy the
        // check.
        std::string why;
        EXPECT_FALSE(parse_game_options(words, seed_optional, &back, &why)) << words;
        EXPECT_FALSE(why.empty()) << words;
    }
    std::string why;
    // Starts as true so that the false expected below must have been written by the parser.
    bool seed_given = true;
    ASSERT_TRUE(parse_game_options("players=2", seed_optional, &back, &why, &seed_given)) << why;
    EXPECT_FALSE(seed_given);
    EXPECT_FALSE(parse_game_options("players=2", seed_required, &back, &why));
}

TEST(ServerRecords, TheTitlesAnswersAreTheKeysAPlayerTypes) {
    // The scan code fills the high byte and the character the low one: with the PC scan code 2 for
    // this key, 2 * 256 + 49 = 561.
    EXPECT_EQ(digit_key_code('1'), scan_code_for_char('1') << 8 | '1');
    GameOptions o;
    o.temper = 2;
    std::vector<std::string> keys = title_answer_records(o);
    EXPECT_EQ(keys, (std::vector<std::string>{"key 0 " + std::to_string(digit_key_code('1')),
                                              "key 0 " + std::to_string(digit_key_code('2')),
                                              "key 0 " + std::to_string(digit_key_code('2'))}));
}

TEST(ServerRecords, ALogBecomesAHotSeatKeyScript) {
    auto code = [](const char* name) { return std::to_string(key_code(name)); };
    // Nine records that must give four keys: the seat numbers are dropped, and away, back and
    // resign add nothing to the script.
    std::vector<std::string> log = {"options players=2 seed=77 temper=1 lang=en scenario=- grace=600",
                                    "key 0 " + std::to_string(digit_key_code('1')),
                                    "key 1 " + code("enter"),
                                    "away 2",
                                    "key 2 " + code("lt"),
                                    "key 2 0",
                                    "back 2",
                                    "key 1 " + code("f5"),
                                    "resign 1"};
    std::string script, options, why;
    ASSERT_TRUE(log_to_key_script(log, &script, &options, &why)) << why;
    EXPECT_EQ(options, "--players=2 --seed=77 --lang=en");
    // A peek's record of no key is no key at one keyboard.
    EXPECT_EQ(script, "1\n<enter>\n<lt>\n<f5>\n");
    uint16_t keys[8];
    int bad_line = 0;
    // The buffer has room for eight, so surplus keys would show in the count. Index 0 is the
    // title's digit, which is why the named keys are checked from index 1.
    ASSERT_EQ(parse_key_script(script.c_str(), static_cast<int>(script.size()), keys, 8, &bad_line), 4);
    EXPECT_EQ(keys[1], key_code("enter"));
    EXPECT_EQ(keys[2], key_code("lt"));

    // In turn: no records, a key with no options record before it, a seat number out of range, a
    // code one past 16 bits (65535 + 1), and a line of no known kind.
    const std::vector<std::vector<std::string>> refused = {
        {},
        {"key 0 561"},
        {"options players=2 seed=1 temper=1 lang=ja scenario=- grace=600", "key 9 561"},
        {"options players=2 seed=1 temper=1 lang=ja scenario=- grace=600", "key 1 65536"},
        {"options players=2 seed=1 temper=1 lang=ja scenario=- grace=600", "rm -rf /"},
    };
    for (const auto& bad : refused) EXPECT_FALSE(log_to_key_script(bad, &script, &options, &why)) << bad.size();
}

TEST(ServerRecords, TheGameProcessStateIsReadForStatus) {
    GameStateWords w = parse_game_state(
        "{\"id\":\"0123456789ab\",\"year\":1561,\"month\":2,\"players\":3,\"awaited\":1,"
        "\"seats\":[{\"seat\":1,\"online\":true,\"away\":false,\"computer\":false},"
        "{\"seat\":2,\"online\":false,\"away\":true,\"computer\":true},"
        "{\"seat\":3,\"online\":false,\"away\":false,\"computer\":false}],\"pid\":4242}");
    EXPECT_EQ(w.year, 1561);
    EXPECT_EQ(w.month, 2);
    EXPECT_EQ(w.pid, 4242);
    EXPECT_FALSE(w.over);
    // Seat 2 is marked both away and computer, and computer wins; seat 3 has no flag set and reads
    // as offline.
    EXPECT_EQ(w.seats, (std::vector<std::string>{"online", "computer", "offline"}));
    EXPECT_TRUE(parse_game_state("{\"year\":1570,\"month\":12,\"over\":true,\"pid\":0}").over);
    // Broken text must neither fail nor leave partial values: the year -5 and month 13 of the
    // cut-off record come back as 0, and so does a pid given as a string.
    for (const char* junk : {"", "not json", "{\"year\":-5,\"month\":13,\"seats\":[{\"seat\":1", "{\"pid\":\"x\"}"}) {
        GameStateWords j = parse_game_state(junk);
        EXPECT_EQ(j.year, 0) << junk;
        EXPECT_EQ(j.month, 0) << junk;
        EXPECT_EQ(j.pid, 0) << junk;
    }
}

}  // namespace
