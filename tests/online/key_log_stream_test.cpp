// The key log in a real JetStream: appends land only after the record they expect, so of two
// writers of one game exactly one goes on; games sharing the stream do not disturb each
// other; and the log reads back whole, in order, with the sequence to expect next.
#include <gtest/gtest.h>

#include "nats_server_fixture.h"
#include "online/key_log.h"
#include "online/key_log_stream.h"
#include "tests/support/run_program.h"

namespace {

using online::AppendResult;

TEST(KeyLogStream, OnlyTheAppendThatExpectsTheLastRecordLands) {
    NatsServerFixture server;
    ASSERT_TRUE(server.start(fresh_dir("nats"))) << "nats-server did not start";
    ASSERT_TRUE(add_log_stream(server.js));
    const std::string a = online::log_subject("00000000000a"), b = online::log_subject("00000000000b");

    online::LogContents log;
    EXPECT_EQ(online::read_log(server.js, a, log), online::ReadResult::read);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(log.last_sequence, 0u);

    uint64_t first = 0, second = 0, other = 0, ignored = 0;
    ASSERT_EQ(online::append_record(server.js, a, "options players=2 seed=7 temper=1 lang=ja scenario=- grace=600",
                                    0, "w1", first),
              AppendResult::appended);
    // The other game's log in the same stream moves the stream's sequence, not this game's.
    ASSERT_EQ(online::append_record(server.js, b, "key 0 1", 0, "w1", other), AppendResult::appended);
    ASSERT_EQ(online::append_record(server.js, a, "key 0 2", first, "w1", second), AppendResult::appended);
    // A second writer that read the log before the last append: refused, nothing stored,
    // although its expectation is the one the first writer's append had.
    EXPECT_EQ(online::append_record(server.js, a, "key 0 2", first, "w2", ignored), AppendResult::refused);
    // The first writer's retry of an append whose answer it lost: the same record, once.
    uint64_t again = 0;
    EXPECT_EQ(online::append_record(server.js, a, "key 0 2", first, "w1", again), AppendResult::appended);
    EXPECT_EQ(again, second);
    // A writer that believes the log empty: refused too.
    EXPECT_EQ(online::append_record(server.js, a, "key 1 4", 0, "w3", ignored), AppendResult::refused);
    // One that expects a record not yet written.
    EXPECT_EQ(online::append_record(server.js, a, "key 1 5", second + 5, "w1", ignored), AppendResult::refused);

    ASSERT_EQ(online::read_log(server.js, a, log), online::ReadResult::read);
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0], "options players=2 seed=7 temper=1 lang=ja scenario=- grace=600");
    EXPECT_EQ(log.lines[1], "key 0 2");
    EXPECT_EQ(log.last_sequence, second);

    // The writer that owns the log goes on from what it read.
    uint64_t third = 0;
    EXPECT_EQ(online::append_record(server.js, a, "key 1 6", log.last_sequence, "w1", third),
              AppendResult::appended);
    ASSERT_EQ(online::read_log(server.js, b, log), online::ReadResult::read);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.last_sequence, other);
}

TEST(KeyLogStream, AGameWithoutItsStreamIsToldSo) {
    NatsServerFixture server;
    ASSERT_TRUE(server.start(fresh_dir("nats"))) << "nats-server did not start";
    online::LogContents log;
    EXPECT_EQ(online::read_log(server.js, online::log_subject("00000000000a"), log), online::ReadResult::failed);
    uint64_t seq = 0;
    EXPECT_NE(online::append_record(server.js, online::log_subject("00000000000a"), "key 0 1", 0, "w1", seq, 500),
              AppendResult::appended);
}

}  // namespace
