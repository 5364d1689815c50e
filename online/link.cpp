/*
 * Reads and writes the links that lead to one seat of an online game, derives the NATS and
 * WebSocket URLs from them, and draws random numbers and hex strings. parse_link cuts the text
 * from left to right with one moving position, checks each part as it comes and returns the first
 * problem found. It fills a local link and copies it out only when the whole text has passed, so a
 * refused link leaves the caller's untouched. format_link does the reverse without checking
 * anything.
 */
#include "online/link.h"

#include <sys/random.h>

#include <cerrno>

// Capitals are refused, so an id or a secret has just one accepted spelling.
bool is_lower_hex(const std::string& text, size_t digits) {
    if (text.size() != digits) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

namespace {

bool host_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

// Checks the characters only, not the address's form. The dot is there for an IPv6 address that
// ends in dotted IPv4 form.
bool ipv6_char(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' || c == '.';
}

// A printable, space-free URL of the page's WebSocket listener.
bool good_ws_url(const std::string& url) {
    size_t rest;
    if (url.rfind("ws://", 0) == 0) rest = 5;
    else if (url.rfind("wss://", 0) == 0) rest = 6;
    else return false;
    if (url.size() == rest) return false;
    // Bytes above 127 fail whether char is signed or not: they are either negative, so below ' ',
    // or greater than '~'.
    for (char c : url)
        if (c <= ' ' || c > '~') return false;
    return true;
}

// Reads the part of `text` from `pos` to the next '/' (or the end); pos moves past it.
std::string next_part(const std::string& text, size_t* pos, char stop) {
    // At the end of the text this gives an empty part and leaves pos at the text's size, so a link
    // that stops early fails the check of its first absent part.
    size_t end = text.find(stop, *pos);
    if (end == std::string::npos) end = text.size();
    std::string part = text.substr(*pos, end - *pos);
    *pos = end < text.size() ? end + 1 : end;
    return part;
}

}  // namespace

LinkProblem parse_link(const std::string& text, OnlineLink* out) {
    if (text.size() > link_max_length) return link_too_long;
    static const char scheme[] = "rediz://";
    if (text.rfind(scheme, 0) != 0) return link_not_rediz;
    OnlineLink link;
    // sizeof counts the string's ending zero, so one is taken off: pos starts at 8, just after the
    // slashes.
    size_t pos = sizeof scheme - 1;
    std::string authority = next_part(text, &pos, '/');

    std::string port_text;
    // An IPv6 address has colons of its own, so it must stand in brackets for the port's colon to
    // be told apart.
    if (!authority.empty() && authority[0] == '[') {
        size_t close = authority.find(']');
        if (close == std::string::npos || close == 1) return link_bad_host;
        for (size_t i = 1; i < close; ++i)
            if (!ipv6_char(authority[i])) return link_bad_host;
        // The host keeps its brackets, so format_link and the URL functions can put ":port"
        // straight after it.
        link.host = authority.substr(0, close + 1);
        if (close + 1 < authority.size()) {
            if (authority[close + 1] != ':') return link_bad_host;
            port_text = authority.substr(close + 2);
            if (port_text.empty()) return link_bad_port;
        }
    } else {
        // The first colon ends the host. A second one falls into port_text and is refused there as
        // no digit or as too long a port.
        size_t colon = authority.find(':');
        link.host = authority.substr(0, colon);
        if (colon != std::string::npos) {
            port_text = authority.substr(colon + 1);
            if (port_text.empty()) return link_bad_port;
        }
        if (link.host.empty()) return link_bad_host;
        for (char c : link.host)
            if (!host_char(c)) return link_bad_host;
    }
    // With no port given, link.port keeps the default it has in OnlineLink.
    if (!port_text.empty()) {
        // Five digits at most keep the sum below 100000, so it cannot overflow before the range
        // check.
        if (port_text.size() > 5 || port_text[0] == '0') return link_bad_port;
        long port = 0;
        for (char c : port_text) {
            if (c < '0' || c > '9') return link_bad_port;
            port = port * 10 + (c - '0');
        }
        if (port < 1 || port > 65535) return link_bad_port;
        link.port = static_cast<int>(port);
    }

    link.game = next_part(text, &pos, '/');
    if (!is_lower_hex(link.game, link_game_digits)) return link_bad_game;
    std::string seat = next_part(text, &pos, '/');
    // One character holds the seat, so link_max_seats must stay at 9 or below.
    if (seat.size() != 1 || seat[0] < '1' || seat[0] > '0' + link_max_seats) return link_bad_seat;
    link.seat = seat[0] - '0';

    // The secret runs up to the '?' or the end, not to a slash: a slash after it counts as part of
    // it and fails the hex check.
    size_t query = text.find('?', pos);
    link.secret = text.substr(pos, query == std::string::npos ? std::string::npos : query - pos);
    if (!is_lower_hex(link.secret, link_secret_digits)) return link_bad_secret;
    if (query != std::string::npos) {
        std::string q = text.substr(query + 1);
        if (q.rfind("ws=", 0) != 0) return link_bad_query;
        // All the rest of the text is the URL, including any '&' or further '?', so no other
        // parameter can follow ws.
        link.ws = q.substr(3);
        if (!good_ws_url(link.ws)) return link_bad_query;
    }
    *out = link;
    return link_ok;
}

std::string format_link(const OnlineLink& link) {
    // The port is always written out, even where the link that was parsed had left it to the
    // default.
    std::string text = "rediz://" + link.host + ":" + std::to_string(link.port) + "/" + link.game + "/" +
                       std::to_string(link.seat) + "/" + link.secret;
    if (!link.ws.empty()) text += "?ws=" + link.ws;
    return text;
}

const char* link_problem_text(LinkProblem problem) {
    // The numbers in these texts are typed by hand: a change to link_game_digits, link_max_seats
    // or link_secret_digits must be made here too.
    switch (problem) {
    case link_ok: return "a good link";
    case link_too_long: return "the link is too long";
    case link_not_rediz: return "a link begins with rediz://";
    case link_bad_host: return "the link's server name is not a host name or address";
    case link_bad_port: return "the link's port is not a number from 1 to 65535";
    case link_bad_game: return "the link's game is not 12 hexadecimal digits";
    case link_bad_seat: return "the link's seat is not a number from 1 to 8";
    case link_bad_secret: return "the link's secret is not 32 hexadecimal digits";
    case link_bad_query: return "the link ends in something other than ?ws=ws://... or ?ws=wss://...";
    }
    return "not a link";
}

std::string link_nats_url(const OnlineLink& link) {
    return "nats://" + link.host + ":" + std::to_string(link.port);
}

std::string link_ws_url(const OnlineLink& link) {
    if (!link.ws.empty()) return link.ws;
    // Without a ws part the listener is taken to be one port above the NATS one: 4222 gives 4223.
    return "ws://" + link.host + ":" + std::to_string(link.port + 1);
}

namespace {

// Fills `size` bytes from the kernel's random source, retrying a call cut short by a signal.
bool random_bytes(unsigned char* bytes, size_t size) {
    size_t got = 0;
    while (got < size) {
        // getrandom may return fewer bytes than asked, so each turn asks for the remainder behind
        // those already there.
        ssize_t n = getrandom(bytes + got, size - got, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        got += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool draw_hex(int digits, std::string* out) {
    // 64 digits are what the 32 bytes below can give.
    if (digits <= 0 || digits > 64) return false;
    unsigned char bytes[32];
    // Rounded up for an odd count: 5 digits draw 3 bytes, which make 6 digits, and the resize
    // drops the last.
    size_t size = static_cast<size_t>(digits + 1) / 2;
    if (!random_bytes(bytes, size)) return false;
    static const char hex[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < size; ++i) {
        text += hex[bytes[i] >> 4];
        text += hex[bytes[i] & 15];
    }
    text.resize(static_cast<size_t>(digits));
    *out = text;
    return true;
}

// Each byte is widened to unsigned before its shift, as a byte of 128 or more shifted by 24 would
// not fit an int. When the draw fails, out is left as it was.
bool draw_u32(unsigned* out) {
    unsigned char bytes[4];
    if (!random_bytes(bytes, sizeof bytes)) return false;
    *out = static_cast<unsigned>(bytes[0]) | static_cast<unsigned>(bytes[1]) << 8 |
           static_cast<unsigned>(bytes[2]) << 16 | static_cast<unsigned>(bytes[3]) << 24;
    return true;
}
