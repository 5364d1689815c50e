// What a seat may do on the NATS server, enforced by the server whatever a message says: its
// own key and hello out, its own screen in, nothing else; and a link that is wrong, another
// seat's or of a game that is over is refused.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <set>

#include "lobby_process.h"
#include "online/link.h"
#include "online/nats_session.h"
#include "server/child_processes.h"
#include "tests/support/nats_server_process.h"
#include "tests/support/run_program.h"

namespace {

std::string stand_in_game(const std::string& dir) {
    std::string path = dir + "/stand-in.sh";
    write_file(path, "#!/bin/sh\nexec sleep 60\n");
    // Without the execute bit the script could not be started by its path.
    chmod(path.c_str(), 0755);
    return path;
}

// Atomic because the NATS client calls the error callback from a thread of its own while the test
// reads the count.
std::atomic<int> refusals{0};
void count_refusal(natsConnection*, natsSubscription*, natsStatus err, void*) {
    if (err == NATS_NOT_PERMITTED) ++refusals;
}

// EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value; after
// a failed parse the link is still returned and the test goes on.
OnlineLink link_of(const std::string& text) {
    OnlineLink link;
    EXPECT_EQ(parse_link(text, &link), link_ok) << text;
    return link;
}

// Only the server address comes from the link. User and secret are passed apart from it, so a test
// can pair one seat's name with another's secret.
NatsOpenResult open_seat(NatsSession* session, const OnlineLink& link, const std::string& user, const std::string& secret) {
    NatsConnectOptions options;
    options.on_error = count_refusal;
    std::string why;
    return nats_open(session, link_nats_url(link), user, secret, options, &why);
}

// Every subject the lobby's user sees on rediz.> until `quiet_ms` pass without one.
std::multiset<std::string> subjects_seen(natsSubscription* spy, int quiet_ms) {
    std::multiset<std::string> seen;
    natsMsg* msg = nullptr;
    // The wait starts afresh for each message, so this returns after a silence of quiet_ms, not
    // after a fixed total time. The multiset keeps repeats, so a subject delivered twice does not
    // pass for one delivery.
    while (natsSubscription_NextMsg(&msg, spy, quiet_ms) == NATS_OK) {
        seen.insert(natsMsg_GetSubject(msg));
        natsMsg_Destroy(msg);
    }
    return seen;
}

TEST(SeatPermissions, ASeatSendsOnlyItsOwnKeysAndReadsOnlyItsOwnScreen) {
    if (!nats_server_available()) GTEST_SKIP() << "no nats-server here";
    std::string dir = test_dir();
    LobbyProcess lobby;
    ASSERT_TRUE(start_lobby(&lobby, dir, stand_in_game(dir))) << read_file(dir + "/lobby.log");
    // Two games, the first with two seats, so that seat 1 of a can try both a neighbour in its own
    // game and a seat of another game.
    NewGame a = new_game(lobby, {"--players=2"});
    NewGame b = new_game(lobby, {"--players=1"});
    ASSERT_EQ(a.links.size(), 2u);
    ASSERT_EQ(b.links.size(), 1u);
    OnlineLink a1 = link_of(a.links[0]);

    NatsSession spy_session;
    NatsConnectOptions options;
    std::string why;
    ASSERT_EQ(nats_open_lobby(&spy_session, lobby.url(), lobby.secret_file(), options, &why), nats_opened) << why;
    natsSubscription* spy = nullptr;
    ASSERT_EQ(natsConnection_SubscribeSync(&spy, spy_session.conn, "rediz.>"), NATS_OK);
    natsSubscription* js_spy = nullptr;
    ASSERT_EQ(natsConnection_SubscribeSync(&js_spy, spy_session.conn, "$JS.API.>"), NATS_OK);
    // The flush waits for the server's answer, so both subscriptions are in place before another
    // connection publishes.
    natsConnection_Flush(spy_session.conn);
    // Reads off whatever is already waiting on rediz.>, so that it is not counted with the seat's
    // messages below.
    subjects_seen(spy, 200);

    NatsSession seat;
    ASSERT_EQ(open_seat(&seat, a1, a.id + "-1", a1.secret), nats_opened);
    refusals = 0;
    const std::string own = "rediz." + a.id + ".1.";
    const std::vector<std::string> allowed = {own + "key", own + "hello"};
    // The seat's own screen is here because it may read that subject but not write it. The last
    // two subjects lie outside rediz.>, so the spy would not see them; js_spy covers the JetStream
    // one, and the refusal count covers both.
    const std::vector<std::string> refused = {
        "rediz." + a.id + ".2.key", "rediz." + a.id + ".2.hello", "rediz." + b.id + ".1.key",
        own + "screen",             "rediz." + a.id + ".log",     "rediz.lobby.new",
        "rediz.lobby.status",       "$JS.API.STREAM.NAMES",       "elsewhere"};
    for (const std::string& s : allowed) natsConnection_PublishString(seat.conn, s.c_str(), "0 561");
    // The publish call does not report a refusal; the server sends it back later and it arrives in
    // count_refusal.
    for (const std::string& s : refused) natsConnection_PublishString(seat.conn, s.c_str(), "0 561");
    natsConnection_Flush(seat.conn);
    std::multiset<std::string> seen = subjects_seen(spy, 500);
    // Equality checks both directions: each allowed subject arrives exactly once and no refused
    // one arrives.
    EXPECT_EQ(seen, std::multiset<std::string>(allowed.begin(), allowed.end()));
    // (The lobby itself asks JetStream things meanwhile; the seat's request is the one to miss.)
    EXPECT_EQ(subjects_seen(js_spy, 100).count("$JS.API.STREAM.NAMES"), 0u) << "a seat reaches no JetStream API";
    EXPECT_EQ(refusals.load(), static_cast<int>(refused.size())) << "the server tells the seat it refused";

    // Subscribing: its own screen only.
    natsSubscription* mine = nullptr;
    natsSubscription* theirs = nullptr;
    natsSubscription* logs = nullptr;
    ASSERT_EQ(natsConnection_SubscribeSync(&mine, seat.conn, (own + "screen").c_str()), NATS_OK);
    // The result is not asserted: the server's denial arrives asynchronously, so what counts is
    // whether a message is delivered later.
    natsConnection_SubscribeSync(&theirs, seat.conn, ("rediz." + a.id + ".2.screen").c_str());
    natsConnection_SubscribeSync(&logs, seat.conn, "rediz.>");
    natsConnection_Flush(seat.conn);
    sleep_ms(200);
    natsConnection_PublishString(spy_session.conn, (own + "screen").c_str(), "frame");
    natsConnection_PublishString(spy_session.conn, ("rediz." + a.id + ".2.screen").c_str(), "frame");
    natsConnection_PublishString(spy_session.conn, ("rediz." + a.id + ".log").c_str(), "key 1 561");
    natsConnection_Flush(spy_session.conn);
    natsMsg* msg = nullptr;
    // This delivery must succeed first, or silence on the other two subscriptions could just mean
    // that nothing was being delivered.
    EXPECT_EQ(natsSubscription_NextMsg(&msg, mine, 2000), NATS_OK);
    natsMsg_Destroy(msg);
    // The old message is destroyed; clearing the pointer keeps a wait that times out from leading
    // to a second destroy of it.
    msg = nullptr;
    if (theirs) {
        EXPECT_NE(natsSubscription_NextMsg(&msg, theirs, 300), NATS_OK) << "another seat's screen";
    }
    natsMsg_Destroy(msg);
    msg = nullptr;
    if (logs) {
        EXPECT_NE(natsSubscription_NextMsg(&msg, logs, 300), NATS_OK) << "a log, or anything else";
    }
    natsMsg_Destroy(msg);

    natsSubscription_Destroy(mine);
    natsSubscription_Destroy(theirs);
    natsSubscription_Destroy(logs);
    nats_close(&seat);
    natsSubscription_Destroy(spy);
    natsSubscription_Destroy(js_spy);
    nats_close(&spy_session);
}

// Bundles two values behind the single void* that wait_until hands to its condition.
struct OverCheck {
    const LobbyProcess* lobby;
    std::string game;
};

// Searches the JSON as plain text, so it depends on the order of the fields and fits only a game
// of two players.
bool status_says_over(void* arg) {
    OverCheck* c = static_cast<OverCheck*>(arg);
    CommandRun r = run_server_command(*c->lobby, {"status", "--json"});
    return r.out.find("\"id\":\"" + c->game + "\",\"players\":2,\"pid\":null,\"over\":true") != std::string::npos;
}

// True for nats_refused alone; a connection that fails in another way gives false. The user name
// is the game id, a dash and the seat number, as in 0123456789ab-1.
bool seat_refused(void* arg) {
    const OnlineLink* link = static_cast<const OnlineLink*>(arg);
    NatsSession s;
    NatsOpenResult r = open_seat(&s, *link, link->game + "-" + std::to_string(link->seat), link->secret);
    nats_close(&s);
    return r == nats_refused;
}

TEST(SeatPermissions, AWrongAnothersOrUsedUpLinkIsRefused) {
    if (!nats_server_available()) GTEST_SKIP() << "no nats-server here";
    std::string dir = test_dir();
    LobbyProcess lobby;
    ASSERT_TRUE(start_lobby(&lobby, dir, stand_in_game(dir), {"--over-grace=1"})) << read_file(dir + "/lobby.log");
    NewGame a = new_game(lobby, {"--players=2"});
    NewGame b = new_game(lobby, {"--players=1"});
    ASSERT_EQ(a.links.size(), 2u);
    ASSERT_EQ(b.links.size(), 1u);
    OnlineLink a1 = link_of(a.links[0]), a2 = link_of(a.links[1]), b1 = link_of(b.links[0]);
    std::string wrong = a1.secret;
    // Changes one digit to another valid one, so the secret keeps its length and form and differs
    // only in value.
    wrong[0] = wrong[0] == '0' ? '1' : '0';
    struct Case {
        const char* what;
        std::string user, secret;
    } cases[] = {
        {"a mistyped secret", a.id + "-1", wrong},
        {"another seat's secret", a.id + "-2", a1.secret},
        {"another game's secret", a.id + "-1", b1.secret},
        {"a seat the game does not have", a.id + "-3", a1.secret},
        {"the lobby's name", "rediz", a1.secret},
    };
    for (const Case& c : cases) {
        NatsSession s;
        EXPECT_EQ(open_seat(&s, a1, c.user, c.secret), nats_refused) << c.what;
        nats_close(&s);
    }

    // The game ends (its process says so in the games' bucket): its links stop working,
    // the other game's go on.
    NatsSession lobby_session;
    NatsConnectOptions options;
    // Needed for the js handle that js_KeyValue uses below.
    options.want_jetstream = true;
    std::string why;
    ASSERT_EQ(nats_open_lobby(&lobby_session, lobby.url(), lobby.secret_file(), options, &why), nats_opened) << why;
    kvStore* kv = nullptr;
    ASSERT_EQ(js_KeyValue(&kv, lobby_session.js, "REDIZ_GAMES"), NATS_OK);
    uint64_t rev = 0;
    ASSERT_EQ(kvStore_PutString(&rev, kv, a.id.c_str(), ("{\"id\":\"" + a.id + "\",\"year\":1561,\"month\":4,\"over\":true,\"pid\":0}").c_str()), NATS_OK);
    kvStore_Destroy(kv);
    nats_close(&lobby_session);
    OverCheck over = {&lobby, a.id};
    ASSERT_TRUE(wait_until(15, status_says_over, &over));
    // Polled, because the refusal may take effect a little after status reports the game over.
    // Once seat 1 is refused, seat 2 is checked just once.
    EXPECT_TRUE(wait_until(5, seat_refused, &a1));
    EXPECT_TRUE(seat_refused(&a2));
    EXPECT_FALSE(seat_refused(&b1));
}

}  // namespace
