// rediz_server's commands against a running lobby and its own nats-server: a game's links,
// its log, its status, and the wake of its process on a seat's hello.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <set>

#include "lobby_process.h"
#include "online/link.h"
#include "online/nats_session.h"
#include "server/child_processes.h"
#include "tests/support/nats_server_process.h"
#include "tests/support/run_program.h"

namespace {

// A stand-in for the game program: it notes its arguments, folder and secret file, then
// waits to be stopped, so the lobby's start of a game is seen without a game being played.
std::string stand_in_game(const std::string& dir) {
    std::string path = dir + "/stand-in.sh";
    // exec hands the shell's pid to sleep, so the $$ at the head of the line is still the running
    // process when a test reads it and sends it a signal. The >> appends, so each start adds one
    // line and the number of lines in `started` is the number of starts.
    write_file(path,
               "#!/bin/sh\n"
               "echo \"$$ $* cwd=$(pwd) secret=$REDIZ_NATS_SECRET_FILE\" >> \"" + dir + "/started\"\n"
               "exec sleep 60\n");
    // The lobby is given this path as the program to run, so the script needs its execute bits.
    chmod(path.c_str(), 0755);
    return path;
}

// Splits at newlines, without keeping them. A final newline adds no empty line, while an empty
// line in the middle is kept: "a\n\nb\n" gives "a", "" and "b", and an empty text gives no lines.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t nl = text.find('\n', at);
        // An unfinished last line runs to the end of the text; `at` then becomes size + 1, which
        // ends the loop.
        if (nl == std::string::npos) nl = text.size();
        lines.push_back(text.substr(at, nl - at));
        at = nl + 1;
    }
    return lines;
}

// Follows one three-seat game from `new` through its links, the files in the store, `log` and
// `status`. No seat connects here, so the game has no process throughout.
TEST(Lobby, NewPrintsTheGameAndALinkASeatAndLogReplaysItsTitle) {
    if (!nats_server_available()) GTEST_SKIP() << "no nats-server here";
    std::string dir = test_dir();
    LobbyProcess lobby;
    ASSERT_TRUE(start_lobby(&lobby, dir, stand_in_game(dir))) << read_file(dir + "/lobby.log");

    NewGame game = new_game(lobby, {"--players=3", "--temper=2", "--lang=en", "--grace=30"});
    ASSERT_TRUE(is_lower_hex(game.id, link_game_digits)) << game.id;
    ASSERT_EQ(game.links.size(), 3u);
    std::set<std::string> secrets;
    for (size_t i = 0; i < game.links.size(); ++i) {
        OnlineLink link;
        ASSERT_EQ(parse_link(game.links[i], &link), link_ok) << game.links[i];
        EXPECT_EQ(link.game, game.id);
        // Seats count from 1 in the order of the links, so links[0] belongs to seat 1.
        EXPECT_EQ(link.seat, static_cast<int>(i) + 1);
        EXPECT_EQ(link.port, lobby.port);
        secrets.insert(link.secret);
    }
    // A set drops duplicates, so three entries mean that no two seats share a secret.
    EXPECT_EQ(secrets.size(), 3u);
    // The secrets are kept hashed only.
    std::string seats = read_file(lobby.store + "/games/" + game.id + "/seats");
    std::string conf = read_file(lobby.store + "/nats.conf");
    for (const std::string& s : secrets) {
        EXPECT_EQ(seats.find(s), std::string::npos);
        EXPECT_EQ(conf.find(s), std::string::npos);
    }
    // "$2b$" opens a bcrypt hash. Finding it shows that the configuration does hold hashed
    // passwords, so the two searches above did not pass merely because the file was empty.
    EXPECT_NE(conf.find("$2b$"), std::string::npos);

    CommandRun log = run_server_command(lobby, {"log", game.id, "--keys=" + dir + "/game.keys"});
    ASSERT_EQ(log.status, 0) << log.err;
    // rfind with position 0 can match only at the start, so this asks whether the output begins
    // with the text. The seed's value is left out, since `new` was not given one.
    EXPECT_EQ(log.out.rfind("--players=3 --seed=", 0), 0u) << log.out;
    EXPECT_NE(log.out.find(" --lang=en"), std::string::npos) << log.out;
    std::vector<std::string> keys = lines_of(read_file(dir + "/game.keys"));
    // One heading line that starts with '#', then the three title answers. The size is asserted
    // first because the lines below index into the vector.
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[0][0], '#');
    // Speed, temper 2, a new game: the title's answers, as a hot-seat script types them.
    EXPECT_EQ(std::vector<std::string>(keys.begin() + 1, keys.end()), (std::vector<std::string>{"1", "2", "2"}));

    CommandRun status = run_server_command(lobby, {"status", "--json"});
    ASSERT_EQ(status.status, 0) << status.err;
    // The pid is null because nothing has said hello to this game yet.
    EXPECT_NE(status.out.find("{\"id\":\"" + game.id + "\",\"players\":3,\"pid\":null"), std::string::npos)
        << status.out;
}

// Bad input is tried at two levels, first through the command line and then as raw requests on the
// lobby's subject. The checks at the end show that none of it left a game behind.
TEST(Lobby, RefusesBadOptionsAndUnknownGamesAndCreatesNothing) {
    if (!nats_server_available()) GTEST_SKIP() << "no nats-server here";
    std::string dir = test_dir();
    LobbyProcess lobby;
    ASSERT_TRUE(start_lobby(&lobby, dir, stand_in_game(dir))) << read_file(dir + "/lobby.log");
    // Each entry is a whole command line. "0123456789ab" names no game because this lobby has made
    // none, and the one-word entries lack what their command needs.
    const std::vector<std::vector<std::string>> refused = {
        {"new"}, {"new", "--players=0"}, {"new", "--players=9"}, {"new", "--players=2", "--temper=3"},
        {"new", "--players=2", "--scenario=../x"}, {"new", "--players=2", "--grace=-1"},
        {"new", "--players=2", "--colour=red"}, {"log", "0123456789ab"}, {"log", "bad", "--keys=x"},
        {"launch"},
    };
    for (const auto& args : refused) {
        CommandRun r = run_server_command(lobby, args);
        // A one-word entry such as "launch" has no args[1], hence the size check in the message.
        EXPECT_NE(r.status, 0) << args[0] << " " << (args.size() > 1 ? args[1] : "");
        EXPECT_FALSE(r.err.empty());
    }
    // Requests that bypass the command's checks reach the lobby and are refused there.
    NatsSession session;
    NatsConnectOptions options;
    std::string why;
    ASSERT_EQ(nats_open_lobby(&session, lobby.url(), lobby.secret_file(), options, &why), nats_opened) << why;
    for (std::string payload : {std::string("players=2 seed=x"), std::string("players=2 players=3"),
                                std::string(70000, 'x'), std::string("players=2 scenario=a/b"), std::string("")}) {
        natsMsg* reply = nullptr;
        natsStatus s = natsConnection_RequestString(&reply, session.conn, "rediz.lobby.new", payload.c_str(), 10000);
        // The 70000-byte payload is over 65536, so the request itself has to fail and there is no
        // reply to read. The shorter ones must get a reply that starts with "error ".
        if (payload.size() > 65536) {
            EXPECT_NE(s, NATS_OK) << "a message over the server's limit is refused";
        } else {
            // This has to be an ASSERT: without a reply, the next line would read a message that
            // is not there.
            ASSERT_EQ(s, NATS_OK) << payload;
            EXPECT_EQ(std::string(natsMsg_GetData(reply)).rfind("error ", 0), 0u) << payload;
        }
        natsMsg_Destroy(reply);
    }
    nats_close(&session);
    CommandRun status = run_server_command(lobby, {"status", "--json"});
    EXPECT_EQ(status.status, 0) << status.err;
    // An empty JSON list, so neither the commands nor the raw requests registered a game; the
    // folder check below says the same of the store.
    EXPECT_EQ(status.out, "[]\n");
    EXPECT_TRUE(names_in(lobby.store + "/games").empty());
}

struct Started {
    std::string path;
    size_t lines = 0;
};

// Compares with >=, so surplus starts end the wait too; a test that wants an exact number must
// count the lines afterwards.
bool started_enough(void* arg) {
    Started* s = static_cast<Started*>(arg);
    return lines_of(read_file(s->path)).size() >= s->lines;
}

TEST(Lobby, AHelloWakesOneGameProcessAndADeadOneIsStartedAgain) {
    if (!nats_server_available()) GTEST_SKIP() << "no nats-server here";
    std::string dir = test_dir();
    LobbyProcess lobby;
    ASSERT_TRUE(start_lobby(&lobby, dir, stand_in_game(dir))) << read_file(dir + "/lobby.log");
    NewGame game = new_game(lobby, {"--players=2"});
    ASSERT_EQ(game.links.size(), 2u);
    OnlineLink link;
    ASSERT_EQ(parse_link(game.links[1], &link), link_ok);

    NatsSession seat;
    NatsConnectOptions options;
    std::string why;
    // A seat's user name is the game id, a dash and the seat number. links[1] is seat 2, hence
    // "-2" and the ".2." in the subjects below.
    ASSERT_EQ(nats_open(&seat, link_nats_url(link), game.id + "-2", link.secret, options, &why), nats_opened) << why;
    // A flood of hellos and keys from one seat starts one process, not one each.
    for (int i = 0; i < 300; ++i) {
        natsConnection_PublishString(seat.conn, ("rediz." + game.id + ".2.hello").c_str(), "hello 0");
        natsConnection_PublishString(seat.conn, ("rediz." + game.id + ".2.key").c_str(), "3 561");
    }
    // Publishing only fills the client's buffer. The flush waits for the server's answer, so all
    // 600 messages have reached it before the wait begins.
    natsConnection_Flush(seat.conn);
    Started started = {dir + "/started", 1};
    ASSERT_TRUE(wait_until(10, started_enough, &started)) << read_file(dir + "/lobby.log");
    // The wait above ends at the first line. This pause gives a second, unwanted start time to
    // show up before the lines are counted.
    sleep_ms(500);
    std::vector<std::string> first = lines_of(read_file(started.path));
    ASSERT_EQ(first.size(), 1u) << read_file(started.path);
    std::string expected = "--host=net --online=" + game.id + " --nats=" + lobby.url() + " --players=2 --seed=";
    EXPECT_NE(first[0].find(expected), std::string::npos) << first[0];
    EXPECT_NE(first[0].find("cwd=" + lobby.store + "/games/" + game.id), std::string::npos) << first[0];
    EXPECT_NE(first[0].find("secret=" + lobby.secret_file()), std::string::npos) << first[0];

    pid_t pid = std::atoi(first[0].c_str());
    CommandRun status = run_server_command(lobby, {"status", "--json"});
    EXPECT_NE(status.out.find("\"pid\":" + std::to_string(pid)), std::string::npos) << status.out;

    // Killed, it is started again by the next hello.
    kill(pid, SIGKILL);
    sleep_ms(2500);
    natsConnection_PublishString(seat.conn, ("rediz." + game.id + ".2.hello").c_str(), "hello 7");
    natsConnection_Flush(seat.conn);
    // The first start's line is still in the file, so the restart shows as a second one.
    started.lines = 2;
    EXPECT_TRUE(wait_until(10, started_enough, &started)) << read_file(dir + "/lobby.log");
    nats_close(&seat);
}

}  // namespace

namespace {

// `status` has to succeed for the server to count as back. The 5 s guard keeps one hanging attempt
// from using up the caller's whole wait.
bool nats_back(void* arg) {
    const LobbyProcess* lobby = static_cast<const LobbyProcess*>(arg);
    return run_server_command(*lobby, {"status"}, 5).status == 0;
}

// Takes the log before the kill and compares it with the log after the restart, then checks that
// an old link still connects and that `new` still works.
TEST(Lobby, AKilledNatsServerIsStartedAgainAndLosesNoLog) {
    if (!nats_server_available()) GTEST_SKIP() << "no nats-server here";
    std::string dir = test_dir();
    LobbyProcess lobby;
    ASSERT_TRUE(start_lobby(&lobby, dir, stand_in_game(dir))) << read_file(dir + "/lobby.log");
    NewGame game = new_game(lobby, {"--players=2", "--temper=2"});
    ASSERT_EQ(game.links.size(), 2u);
    CommandRun before = run_server_command(lobby, {"log", game.id, "--keys=" + dir + "/before.keys"});
    ASSERT_EQ(before.status, 0) << before.err;

    pid_t nats = lobby_nats_pid(lobby);
    ASSERT_GT(nats, 0);
    kill(nats, SIGKILL);
    // Gives the killed server time to go, so that the first poll is not answered by the old one.
    sleep_ms(300);
    ASSERT_TRUE(wait_until(20, nats_back, &lobby)) << read_file(dir + "/lobby.log");
    // A different pid shows that a new process is running and that the old one did not simply
    // survive.
    EXPECT_NE(lobby_nats_pid(lobby), nats);

    CommandRun after = run_server_command(lobby, {"log", game.id, "--keys=" + dir + "/after.keys"});
    ASSERT_EQ(after.status, 0) << after.err;
    EXPECT_EQ(after.out, before.out);
    // The output and the key file are compared whole, so a lost, repeated or changed record that
    // shows in either fails the test.
    EXPECT_EQ(read_file(dir + "/after.keys"), read_file(dir + "/before.keys"));
    // Its seats' users came back with it, and a new game can be made.
    OnlineLink link;
    ASSERT_EQ(parse_link(game.links[0], &link), link_ok);
    NatsSession seat;
    NatsConnectOptions options;
    std::string why;
    EXPECT_EQ(nats_open(&seat, link_nats_url(link), game.id + "-1", link.secret, options, &why), nats_opened) << why;
    nats_close(&seat);
    EXPECT_EQ(new_game(lobby, {"--players=1"}).links.size(), 1u);
}

}  // namespace
