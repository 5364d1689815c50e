// The invitation link of one seat of an online game:
//   rediz://HOST:PORT/GAME/SEAT/SECRET[?ws=URL]
// GAME is 12 lowercase hex digits, SEAT 1..8, SECRET 32 lowercase hex digits (the seat's
// password on the NATS server). The page reaches the same server through its WebSocket
// listener, ws://HOST:(PORT+1) unless the link names one.
#pragma once
#include <string>

constexpr int link_default_port = 4222;
constexpr int link_game_digits = 12;
constexpr int link_secret_digits = 32;
constexpr int link_max_seats = 8;
// Longer than any link we print; a longer text is refused before it is looked at.
constexpr size_t link_max_length = 512;

struct OnlineLink {
    std::string host;  // a name, an IPv4 address or a bracketed IPv6 address, as written
    int port = link_default_port;
    std::string game;
    int seat = 0;
    std::string secret;
    std::string ws;  // empty: the page takes ws://HOST:(PORT+1)
};

// Why a text is not a link; link_ok when it is one.
enum LinkProblem {
    link_ok,
    link_too_long,
    link_not_rediz,  // does not begin with rediz://
    link_bad_host,
    link_bad_port,
    link_bad_game,
    link_bad_seat,
    link_bad_secret,
    link_bad_query,  // anything after the secret but ?ws=ws://… or ?ws=wss://…
};

// Reads a link into *out (left untouched unless the link is good).
LinkProblem parse_link(const std::string& text, OnlineLink* out);
// The link's text, always with its port; parse_link gives the same link back.
std::string format_link(const OnlineLink& link);
// A short English reason, for a command line's message.
const char* link_problem_text(LinkProblem problem);

// nats://HOST:PORT, the address the native programs connect to.
std::string link_nats_url(const OnlineLink& link);
// The page's WebSocket address: the link's own, or ws://HOST:(PORT+1).
std::string link_ws_url(const OnlineLink& link);

// `digits` lowercase hex digits from the system's random source (getrandom); false, and
// *out untouched, when the source cannot give them.
bool draw_hex(int digits, std::string* out);
inline bool draw_game_id(std::string* out) { return draw_hex(link_game_digits, out); }
inline bool draw_secret(std::string* out) { return draw_hex(link_secret_digits, out); }
// A 32-bit number from the same source (the online game's seed).
bool draw_u32(unsigned* out);

// True for exactly `digits` lowercase hex digits (a game id, a secret).
bool is_lower_hex(const std::string& text, size_t digits);
