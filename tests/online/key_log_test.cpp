// The key log's records and the seats' messages: every record survives a round trip, and
// anything that is not exactly a record's form is refused, so that a log never replays a
// half-read record and a seat's stray text is never taken for a key.
#include <gtest/gtest.h>

#include "online/key_log.h"
#include "online/seat_messages.h"

namespace {

using online::LogRecord;
using online::RecordKind;

// The loop compares kind, seat and code after a round trip, and the options are compared apart
// below it, since a parser that dropped an option could still give the right kind.
TEST(KeyLogRecords, EveryKindRoundTrips) {
    online::GameOptions options;
    options.players = 4;
    // The largest value 32 bits can hold. One more, 4294967296, is in the list of refused lines
    // further down, so the two tests together fix the upper bound of the seed.
    options.seed = 4294967295u;
    options.temper = 2;
    options.lang = "en";
    options.scenario = "sekigahara_1600.txt";
    options.grace = 0;
    // The records sit at the ends of the ranges: seat 0 and seat 8 for keys, codes 0 and 65535,
    // and seats 1 and 8 for the records of a seat. Seat 0 may press a key but may not go away, as
    // the refused "away 0" below shows.
    const LogRecord records[] = {
        online::options_record(options),
        online::options_record(online::GameOptions()),
        online::key_record(0, 0x1C0D),
        online::key_record(8, 65535),
        online::key_record(3, 0),
        online::seat_record(RecordKind::away, 1),
        online::seat_record(RecordKind::back, 8),
        online::seat_record(RecordKind::resign, 2),
    };
    for (const LogRecord& record : records) {
        std::string line = online::format_record(record);
        LogRecord back;
        ASSERT_TRUE(online::parse_record(line, back)) << line;
        // Formatting the parsed record again must give the same text, which also catches a field
        // that parse_record reads but stores wrongly, options included.
        EXPECT_EQ(online::format_record(back), line);
        EXPECT_EQ(back.kind, record.kind) << line;
        EXPECT_EQ(back.seat, record.seat) << line;
        EXPECT_EQ(back.code, record.code) << line;
    }
    LogRecord back;
    ASSERT_TRUE(online::parse_record(online::format_record(online::options_record(options)), back));
    EXPECT_EQ(back.options.players, 4);
    EXPECT_EQ(back.options.seed, 4294967295u);
    EXPECT_EQ(back.options.temper, 2);
    EXPECT_EQ(back.options.lang, "en");
    EXPECT_EQ(back.options.scenario, "sekigahara_1600.txt");
    EXPECT_EQ(back.options.grace, 0);
    // This pins the text of a default record, so a changed default or a changed order of the
    // fields fails here. The parser accepts the fields in this order alone.
    EXPECT_EQ(online::format_record(online::options_record(online::GameOptions())),
              "options players=1 seed=0 temper=1 lang=ja scenario=- grace=600");
}

// Many of these lines are a good record with one thing wrong, so a failure points at the rule that
// was loosened. Numbers have a single spelling: "01" and "+1" are refused although both mean 1.
// With that, one record cannot be written as two different lines.
TEST(KeyLogRecords, AnythingButARecordsExactFormIsRefused) {
    const char* lines[] = {
        "",
        "key",
        "key 1",
        "key 1 2 3",
        "key 1 2 ",
        " key 1 2",
        "key  1 2",
        "key 9 13",     // no ninth seat
        "key 1 65536",  // beyond a scan code and a character
        "key -1 13",
        "key +1 13",
        "key 01 13",  // one value, one spelling
        "key 1 0x0d",
        "key 1 13\n",
        "KEY 1 13",
        "away 0",  // the server has no hands to leave
        "back",
        "resign 1 1",
        "quit 1",
        "options players=0 seed=1 temper=1 lang=ja scenario=- grace=600",
        "options players=9 seed=1 temper=1 lang=ja scenario=- grace=600",
        "options players=2 seed=4294967296 temper=1 lang=ja scenario=- grace=600",
        "options players=2 seed=1 temper=3 lang=ja scenario=- grace=600",
        "options players=2 seed=1 temper=1 lang=JA scenario=- grace=600",
        "options players=2 seed=1 temper=1 lang=ja scenario=../etc/passwd grace=600",
        "options players=2 seed=1 temper=1 lang=ja scenario=a;b grace=600",
        "options players=2 seed=1 temper=1 lang=ja scenario=- grace=604801",
        "options players=2 seed=1 temper=1 lang=ja scenario=-",
        "options seed=1 players=2 temper=1 lang=ja scenario=- grace=600",
        "options players=2 seed=1 temper=1 lang=ja scenario=- grace=600 extra=1",
        "options players=2 players=2 seed=1 temper=1 lang=ja scenario=- grace=600",
        "options players= seed=1 temper=1 lang=ja scenario=- grace=600",
    };
    for (const char* line : lines) {
        // A fresh record for each line, so nothing parsed from an earlier line can carry over.
        LogRecord record;
        EXPECT_FALSE(online::parse_record(line, record)) << "'" << line << "'";
    }
}

TEST(SeatMessages, KeysAndHellosParseOnlyInTheirForm) {
    online::KeyMessage key;
    ASSERT_TRUE(online::parse_key_message(online::format_key_message({12345, 0x1C0D}), key));
    EXPECT_EQ(key.at, 12345u);
    EXPECT_EQ(key.code, 0x1C0D);
    // Starts at 1 so that the 0 expected below must have been written by parse_hello and is not
    // just the initial value.
    uint32_t frame = 1;
    ASSERT_TRUE(online::parse_hello(online::format_hello(0), frame));
    EXPECT_EQ(frame, 0u);
    // The highest frame that fits in 32 bits is accepted. 4294967296, which would wrap round to 0
    // if it were cut to 32 bits, is among the refused texts below.
    ASSERT_TRUE(online::parse_hello("hello 4294967295", frame));
    EXPECT_EQ(frame, 4294967295u);

    // The last text is the number 12 behind a long run of zeros: its value would fit, but leading
    // zeros are refused at any length, as in "012 13".
    const char* bad_keys[] = {"",
                              "12",
                              "12 ",
                              " 12 13",
                              "12  13",
                              "12 65536",
                              "-1 13",
                              "012 13",
                              "12 13 14",
                              "12 13\n",
                              "00000000000000000000000000012 13"};
    for (const char* text : bad_keys) EXPECT_FALSE(online::parse_key_message(text, key)) << "'" << text << "'";
    const char* bad_hellos[] = {"hello", "hello ", "hello -1", "hello 4294967296", "hi 0", "hello 0 0", "Hello 0"};
    for (const char* text : bad_hellos) EXPECT_FALSE(online::parse_hello(text, frame)) << "'" << text << "'";
    EXPECT_EQ(online::seat_subject("0123456789ab", 3, "key"), "rediz.0123456789ab.3.key");
}

// The refused ids are one digit short, one digit long, in capitals, with a letter past f, and with
// a dot or a star. The last two matter because the id becomes part of a NATS subject: a dot would
// split it into two tokens and a star is a wildcard that matches any one token.
TEST(KeyLogRecords, GameIdsAreTwelveLowercaseHexDigits) {
    EXPECT_TRUE(online::valid_game_id("0123456789ab"));
    for (const char* id : {"0123456789a", "0123456789abc", "0123456789AB", "0123456789ag", "01234567.9ab", "*"})
        EXPECT_FALSE(online::valid_game_id(id)) << id;
    EXPECT_EQ(online::log_subject("0123456789ab"), "rediz.0123456789ab.log");
}

}  // namespace
