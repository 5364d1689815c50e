// The invitation link: what is read from it, what is refused and why, and the random ids.
#include <gtest/gtest.h>

#include <set>

#include "online/link.h"

namespace {

// Twelve hex digits for the game and thirty-two for the secret. The refused links below are made
// by lengthening, shortening or altering these two.
const std::string game = "0123456789ab";
const std::string secret = "00112233445566778899aabbccddeeff";

TEST(Link, ReadsEachPartOfAGoodLink) {
    // The second case has no port and must get 4222. The third keeps the brackets round its IPv6
    // address, whose colons would otherwise run into the one before the port. In the fourth, all
    // that follows "ws=" belongs to the address, its own "?x=1" included.
    struct Case {
        std::string text;
        const char* host;
        int port;
        int seat;
        const char* ws;
    } cases[] = {
        {"rediz://127.0.0.1:4222/" + game + "/1/" + secret, "127.0.0.1", 4222, 1, ""},
        {"rediz://play.example.org/" + game + "/8/" + secret, "play.example.org", 4222, 8, ""},
        {"rediz://[::1]:65535/" + game + "/3/" + secret, "[::1]", 65535, 3, ""},
        {"rediz://h:1/" + game + "/2/" + secret + "?ws=wss://h.example.org/nats?x=1", "h", 1, 2,
         "wss://h.example.org/nats?x=1"},
    };
    for (const Case& c : cases) {
        OnlineLink link;
        ASSERT_EQ(parse_link(c.text, &link), link_ok) << c.text;
        EXPECT_EQ(link.host, c.host);
        EXPECT_EQ(link.port, c.port);
        EXPECT_EQ(link.game, game);
        EXPECT_EQ(link.seat, c.seat);
        EXPECT_EQ(link.secret, secret);
        EXPECT_EQ(link.ws, c.ws);
        // Formatting gives a link that reads back the same.
        OnlineLink again;
        // The formatted text need not equal the one that was read, since a link without a port has
        // its port filled in. What must hold is that it parses again and then formats to the same
        // text.
        ASSERT_EQ(parse_link(format_link(link), &again), link_ok) << format_link(link);
        EXPECT_EQ(format_link(again), format_link(link));
    }
}

// Each link is tied to one reason, so the order of the checks counts where several things are
// wrong. The text with 600 letters also lacks a game, a seat and a secret, yet it must be reported
// as too long.
TEST(Link, RefusesABadLinkWithItsReason) {
    struct Case {
        std::string text;
        LinkProblem problem;
    } cases[] = {
        {"", link_not_rediz},
        {"nats://h:4222/" + game + "/1/" + secret, link_not_rediz},
        {"REDIZ://h:4222/" + game + "/1/" + secret, link_not_rediz},
        {"rediz://" + std::string(600, 'a'), link_too_long},
        {"rediz:///" + game + "/1/" + secret, link_bad_host},
        {"rediz://h;rm:4222/" + game + "/1/" + secret, link_bad_host},
        {"rediz://[::1/" + game + "/1/" + secret, link_bad_host},
        {"rediz://h:/" + game + "/1/" + secret, link_bad_port},
        {"rediz://h:0/" + game + "/1/" + secret, link_bad_port},
        {"rediz://h:65536/" + game + "/1/" + secret, link_bad_port},
        {"rediz://h:04222/" + game + "/1/" + secret, link_bad_port},
        {"rediz://h:42x/" + game + "/1/" + secret, link_bad_port},
        {"rediz://h:4222/0123456789AB/1/" + secret, link_bad_game},
        {"rediz://h:4222/0123456789a/1/" + secret, link_bad_game},
        {"rediz://h:4222/" + game + "/0/" + secret, link_bad_seat},
        {"rediz://h:4222/" + game + "/9/" + secret, link_bad_seat},
        {"rediz://h:4222/" + game + "/12/" + secret, link_bad_seat},
        {"rediz://h:4222/" + game + "/1", link_bad_secret},
        {"rediz://h:4222/" + game + "/1/" + secret + "0", link_bad_secret},
        {"rediz://h:4222/" + game + "/1/" + secret.substr(1) + "g", link_bad_secret},
        {"rediz://h:4222/" + game + "/1/" + secret + "/", link_bad_secret},
        {"rediz://h:4222/" + game + "/1/" + secret + "?x=1", link_bad_query},
        {"rediz://h:4222/" + game + "/1/" + secret + "?ws=http://h", link_bad_query},
        {"rediz://h:4222/" + game + "/1/" + secret + "?ws=ws://", link_bad_query},
        {"rediz://h:4222/" + game + "/1/" + secret + "?ws=ws://h x", link_bad_query},
    };
    for (const Case& c : cases) {
        OnlineLink link;
        // A marker that parse_link must leave alone when it refuses. This holds for late failures
        // too, such as a bad query after a host that was read without trouble, so a caller keeps
        // its old link.
        link.host = "untouched";
        EXPECT_EQ(parse_link(c.text, &link), c.problem) << c.text;
        EXPECT_EQ(link.host, "untouched") << c.text;
        // A refusal must not be shown to the player with the words meant for a good link.
        EXPECT_STRNE(link_problem_text(c.problem), link_problem_text(link_ok));
    }
}

// The WebSocket address is derived from the link's port by adding one: 5000 for NATS gives 5001
// for the page. Once ws is set, it is returned as it stands and the host and port have no part in
// it.
TEST(Link, ThePageTakesTheNextPortUnlessTheLinkNamesOne) {
    OnlineLink link;
    ASSERT_EQ(parse_link("rediz://10.0.0.5:5000/" + game + "/1/" + secret, &link), link_ok);
    EXPECT_EQ(link_nats_url(link), "nats://10.0.0.5:5000");
    EXPECT_EQ(link_ws_url(link), "ws://10.0.0.5:5001");
    link.ws = "wss://games.example.org/ws";
    EXPECT_EQ(link_ws_url(link), "wss://games.example.org/ws");
}

TEST(Link, DrawnIdsAndSecretsAreLowerHexAndDiffer) {
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        std::string id, s;
        ASSERT_TRUE(draw_game_id(&id));
        ASSERT_TRUE(draw_secret(&s));
        EXPECT_TRUE(is_lower_hex(id, link_game_digits)) << id;
        EXPECT_TRUE(is_lower_hex(s, link_secret_digits)) << s;
        seen.insert(id);
        seen.insert(s);
    }
    // Twenty rounds add one id and one secret each, so 40 distinct strings means that no draw came
    // up twice. A generator that restarted from the same state on each call would leave fewer.
    EXPECT_EQ(seen.size(), 40u);
    std::string odd;
    // Five digits are two and a half bytes, so this fails if draw_hex can only give whole bytes,
    // two digits at a time.
    ASSERT_TRUE(draw_hex(5, &odd));
    EXPECT_TRUE(is_lower_hex(odd, 5));
}

}  // namespace
