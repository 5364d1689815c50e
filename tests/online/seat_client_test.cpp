// rediz --join=LINK against a real nats-server whose users and permissions are a game's, with
// the test playing the game process: the seat says hello, shows what it is sent, sends its
// script's keys only when its seat is awaited (with the `at` it was asked at), asks for the
// whole picture after a gap, ends when its keys are used up; and a wrong link, a refused seat
// and an unreachable server are each told clearly.
#include <gtest/gtest.h>
#include <nats/nats.h>

#include <arpa/inet.h>
#include <csignal>
#include <cstring>
#include <memory>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "frame/screen.h"
#include "host/key_script.h"
#include "online/frame_events.h"
#include "tests/support/run_program.h"

namespace {

const std::string GAME = "0123456789ab";
const std::string SECRET = "00112233445566778899aabbccddeeff";
const std::string LOBBY = "lobby-password-of-the-test";

int free_port() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    close(fd);
    return port;
}

// A nats-server with the game's users: the lobby's, and seat 1's with its narrow rights.
struct GameServer {
    pid_t pid = -1;
    int port = 0;
    natsConnection* nc = nullptr;

    bool start(const std::string& dir) {
        port = free_port();
        const std::string seat = GAME + "-1", base = "rediz." + GAME + ".1.";
        write_file(dir + "/server.conf",
                   "listen: 127.0.0.1:" + std::to_string(port) + "\n" +
                       "authorization {\n  users = [\n    {user: rediz, password: \"" + LOBBY + "\"}\n" +
                       "    {user: \"" + seat + "\", password: \"" + SECRET + "\", permissions: {publish: [\"" +
                       base + "key\", \"" + base + "hello\"], subscribe: [\"" + base + "screen\"]}}\n  ]\n}\n");
        pid = fork();
        if (pid == 0) {
            execlp("nats-server", "nats-server", "-c", (dir + "/server.conf").c_str(), "-l",
                   (dir + "/server.log").c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        natsOptions* opts = nullptr;
        natsOptions_Create(&opts);
        natsOptions_SetURL(opts, ("nats://127.0.0.1:" + std::to_string(port)).c_str());
        natsOptions_SetUserInfo(opts, "rediz", LOBBY.c_str());
        for (int i = 0; i < 200 && !nc; ++i)
            if (natsConnection_Connect(&nc, opts) != NATS_OK) {
                nc = nullptr;
                usleep(25 * 1000);
            }
        natsOptions_Destroy(opts);
        return nc != nullptr;
    }
    ~GameServer() {
        if (nc) natsConnection_Destroy(nc);
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    std::string link(const std::string& secret = SECRET) const {
        return "rediz://127.0.0.1:" + std::to_string(port) + "/" + GAME + "/1/" + secret;
    }
};

// The game process's side of seat 1: what it was sent, and its messages.
struct GameSide {
    natsConnection* nc;
    std::unique_ptr<FrameView> sent = std::make_unique<FrameView>();
    std::unique_ptr<Screen> screen = std::make_unique<Screen>();
    struct Plane {
        PlaneRows rows;
    };
    std::unique_ptr<Plane> plane = std::make_unique<Plane>();

    explicit GameSide(natsConnection* c) : nc(c) {
        frame_view_blank(*sent);
        screen->rows = 25;
        std::memset(screen->cells, 0, sizeof screen->cells);
        std::memset(plane->rows, 0, sizeof(PlaneRows));
    }
    // Shows one line of text as the whole screen.
    void send(const char* text, uint32_t at, uint8_t awaited, uint8_t flags) {
        std::memset(screen->cells, 0, sizeof screen->cells);
        screen_put_cells(*screen, 0, 0, text);
        std::vector<uint8_t> buf(FRAME_CHANGE_BYTES);
        bool all = false;
        while (!all) {
            FrameWriter w;
            frame_begin(w, buf.data(), FRAME_CHANGE_BYTES, *sent, *screen, at, awaited, flags);
            flags &= static_cast<uint8_t>(~FRAME_WHOLE);
            all = frame_put_screen(w, *screen, plane->rows);
            int n = frame_end(w, !all);
            natsConnection_Publish(nc, ("rediz." + GAME + ".1.screen").c_str(), buf.data(), n);
        }
        natsConnection_Flush(nc);
    }
};

// The next message on sub within ms, "" for none.
std::string next_text(natsSubscription* sub, int ms) {
    natsMsg* m = nullptr;
    if (natsSubscription_NextMsg(&m, sub, ms) != NATS_OK) return "";
    std::string text(natsMsg_GetData(m), static_cast<size_t>(natsMsg_GetDataLength(m)));
    natsMsg_Destroy(m);
    return text;
}

// The next hello that asks for the whole picture.
bool hello_zero_within(natsSubscription* sub, int ms) {
    for (int waited = 0; waited < ms; waited += 100)
        if (next_text(sub, 100) == "hello 0") return true;
    return false;
}

std::string key_text(uint32_t at, const char* script) {
    uint16_t keys[4];
    int bad = 0;
    parse_key_script(script, static_cast<int>(std::strlen(script)), keys, 4, &bad);
    return std::to_string(at) + " " + std::to_string(keys[0]);
}

TEST(SeatClient, SendsItsKeysOnlyWhenAwaitedAndEndsWhenTheyAreUsedUp) {
    GameServer server;
    ASSERT_TRUE(server.start(test_dir())) << "nats-server did not start";
    natsSubscription *keys = nullptr, *hellos = nullptr;
    ASSERT_EQ(natsConnection_SubscribeSync(&keys, server.nc, ("rediz." + GAME + ".1.key").c_str()), NATS_OK);
    ASSERT_EQ(natsConnection_SubscribeSync(&hellos, server.nc, ("rediz." + GAME + ".1.hello").c_str()), NATS_OK);
    natsConnection_Flush(server.nc);

    HeadlessRun run;
    run.dir = fresh_dir("seat");
    run.keys = "ab";
    run.trace = true;
    run.options = {"--join=" + server.link(), "--sound=off"};
    run.guard_seconds = 30;
    RunResult result;
    std::thread client([&] { result = run_headless(run); });

    GameSide game(server.nc);
    EXPECT_TRUE(hello_zero_within(hellos, 10000)) << "the seat said no hello";
    game.send("waiting for player 2", 4, 2, FRAME_WHOLE | FRAME_WAITING);
    EXPECT_EQ(next_text(keys, 600), "") << "a key went while another seat was awaited";
    game.send("question one", 5, 1, FRAME_YOUR_TURN);
    EXPECT_EQ(next_text(keys, 5000), key_text(5, "a"));
    // The same question again (the game did not move on): the key is not sent twice at once.
    game.send("question one, still", 5, 1, FRAME_YOUR_TURN);
    EXPECT_EQ(next_text(keys, 300), "");
    game.send("question two", 6, 1, FRAME_YOUR_TURN);
    EXPECT_EQ(next_text(keys, 5000), key_text(6, "b"));
    // A lost message: the seat asks for the whole picture and takes it.
    game.sent->frame += 1;
    game.send("this comes after a gap", 7, 2, 0);
    EXPECT_TRUE(hello_zero_within(hellos, 5000)) << "a gap was not answered with hello 0";
    game.send("whole again: question three", 7, 1, FRAME_WHOLE | FRAME_YOUR_TURN);
    client.join();
    // Asked a third time with no key left, the seat leaves; it showed what it was sent.
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.screen.find("whole again: question three"), std::string::npos) << result.screen;
    EXPECT_NE(result.trace.find("waiting for player 2"), std::string::npos);
    EXPECT_NE(result.trace.find("question two"), std::string::npos);
    EXPECT_EQ(result.trace.find("after a gap"), std::string::npos) << "a message after a gap was shown";
    EXPECT_EQ(next_text(keys, 200), "") << "a key went after the script's end";
    natsSubscription_Destroy(keys);
    natsSubscription_Destroy(hellos);
}

TEST(SeatClient, AWrongLinkARefusedSeatAndNoServerAreToldClearly) {
    GameServer server;
    ASSERT_TRUE(server.start(test_dir())) << "nats-server did not start";
    struct Case {
        const char* what;
        std::string link;
        int status;
        const char* says;
    } cases[] = {
        {"not a link", "http://example.org/x", 2, "not an invitation link"},
        {"a short secret", "rediz://127.0.0.1:4222/" + GAME + "/1/0011", 2, "not an invitation link"},
        {"a wrong secret", server.link("ffffffffffffffffffffffffffffffff"), 1, "refused this link"},
        {"no server there", "rediz://127.0.0.1:" + std::to_string(free_port()) + "/" + GAME + "/1/" + SECRET, 1,
         "cannot reach the game's server"},
    };
    for (const Case& c : cases) {
        HeadlessRun run;
        run.dir = fresh_dir("refused");
        run.options = {"--join=" + c.link};
        run.guard_seconds = 20;
        RunResult r = run_headless(run);
        EXPECT_EQ(r.status, c.status) << c.what << ": " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.what << ": " << r.err;
    }
}

}  // namespace
