// Connecting to a real nats-server as a seat's user or as the lobby, and each way it fails.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "online/nats_session.h"
#include "tests/support/nats_server_process.h"
#include "tests/support/run_program.h"

namespace {

// Server configuration with two password users. The tests below repeat these names and passwords,
// so a change here must be made there too.
const char* users =
    "authorization { users = [\n"
    "  { user: rediz, password: \"lobby-secret\" }\n"
    "  { user: \"0123456789ab-1\", password: \"seat-secret\" }\n"
    "] }\n";

TEST(NatsSession, SplitsAListOfServers) {
    std::vector<std::string> urls;
    ASSERT_TRUE(split_nats_urls("127.0.0.1:4222,nats://b:1,tls://c:2", &urls));
    EXPECT_EQ(urls, (std::vector<std::string>{"nats://127.0.0.1:4222", "nats://b:1", "tls://c:2"}));
    // Refused are an empty list, empty entries, a trailing comma and a space inside an entry.
    for (const char* bad : {"", ",", "a:1,", "a :1"}) EXPECT_FALSE(split_nats_urls(bad, &urls)) << bad;
}

TEST(NatsSession, TheLobbySecretFileMustBeItsOwnersAlone) {
    std::string dir = fresh_dir("secret");
    std::string secret, why;
    EXPECT_FALSE(read_lobby_secret(dir + "/none", &secret, &why));
    EXPECT_NE(why.find("missing"), std::string::npos) << why;
    write_file(dir + "/open", "s3cret\n");
    chmod((dir + "/open").c_str(), 0644);
    EXPECT_FALSE(read_lobby_secret(dir + "/open", &secret, &why));
    EXPECT_NE(why.find("0600"), std::string::npos) << why;
    write_file(dir + "/empty", "");
    // The mode is right this time, so the refusal comes from the file being empty.
    chmod((dir + "/empty").c_str(), 0600);
    EXPECT_FALSE(read_lobby_secret(dir + "/empty", &secret, &why));
    write_file(dir + "/good", "s3cret\n");
    chmod((dir + "/good").c_str(), 0600);
    ASSERT_TRUE(read_lobby_secret(dir + "/good", &secret, &why)) << why;
    // The newline at the end of the file is not part of the secret.
    EXPECT_EQ(secret, "s3cret");
}

TEST(NatsSession, ConnectsAsAUserAndIsRefusedWithAWrongPassword) {
    if (!nats_server_available()) GTEST_SKIP() << "no nats-server here";
    NatsServerProcess server;
    ASSERT_TRUE(start_nats_server(&server, fresh_dir("nats"), users)) << read_file(server.log);

    NatsConnectOptions options;
    std::string why;
    NatsSession seat;
    ASSERT_EQ(nats_open(&seat, server.url(), "0123456789ab-1", "seat-secret", options, &why), nats_opened) << why;
    EXPECT_NE(seat.conn, nullptr);
    // want_jetstream was not set, so the session has a connection but no JetStream context.
    EXPECT_EQ(seat.js, nullptr);
    nats_close(&seat);
    nats_close(&seat);  // closing twice is harmless
    EXPECT_EQ(seat.conn, nullptr);

    NatsSession refused;
    EXPECT_EQ(nats_open(&refused, server.url(), "0123456789ab-1", "wrong", options, &why), nats_refused);
    EXPECT_NE(why.find("refused"), std::string::npos) << why;
    // A refused open leaves no connection behind, so `refused` needs no close.
    EXPECT_EQ(refused.conn, nullptr);

    NatsSession nowhere;
    options.timeout_ms = 500;
    // The port was only just found free, so no server is expected there; the shorter timeout
    // bounds the attempt.
    EXPECT_EQ(nats_open(&nowhere, "127.0.0.1:" + std::to_string(free_port_pair()), "x", "y", options, &why),
              nats_unreachable);
    // An empty list has a result of its own, apart from a server that does not answer.
    EXPECT_EQ(nats_open(&nowhere, "", "x", "y", options, &why), nats_bad_urls);
}

TEST(NatsSession, TheLobbyConnectsWithItsSecretFileAndReachesJetStream) {
    if (!nats_server_available()) GTEST_SKIP() << "no nats-server here";
    NatsServerProcess server;
    std::string dir = fresh_dir("nats");
    ASSERT_TRUE(start_nats_server(&server, dir, users)) << read_file(server.log);
    write_file(dir + "/lobby.secret", "lobby-secret\n");
    // read_lobby_secret refuses looser modes, as the test above shows with 0644.
    chmod((dir + "/lobby.secret").c_str(), 0600);

    NatsConnectOptions options;
    options.want_jetstream = true;
    options.keep_trying = true;
    std::string why;
    NatsSession lobby;
    ASSERT_EQ(nats_open_lobby(&lobby, server.url(), dir + "/lobby.secret", options, &why), nats_opened) << why;
    ASSERT_NE(lobby.js, nullptr);
    jsAccountInfo* info = nullptr;
    jsErrCode code;
    // Asks the server itself, so it proves that JetStream answers; a non-null context alone would
    // not.
    EXPECT_EQ(js_GetAccountInfo(&info, lobby.js, nullptr, &code), NATS_OK);
    jsAccountInfo_Destroy(info);
    nats_close(&lobby);

    // The server is still up and the options are the same, so only the missing file can cause this
    // result.
    EXPECT_EQ(nats_open_lobby(&lobby, server.url(), dir + "/none", options, &why), nats_bad_secret_file);
}

}  // namespace
