// A seat's messages over NATS, as the seat's own user: it may publish its keys and hellos and
// read its screen, and nothing else (the server's permissions see to that).
#include <cstdio>
#include <cstring>
#include <string>

#include "host/seat_client.h"
#include "online/link.h"
#include "online/seat_messages.h"
#include "online/nats_session.h"

namespace {

NatsSession session;
natsSubscription* screen_sub = nullptr;
std::string key_subject, hello_subject;
bool closed = false;

// Gives join_run one message at a time: its length once copied into buf, 0 when none came in time,
// -1 only when the connection is closed for good. A message that is empty or longer than cap is
// freed and the wait begins again with the full timeout.
int next_message(uint8_t* buf, int cap, int timeout_ms) {
    for (;;) {
        natsMsg* msg = nullptr;
        // join_run passes 0 to drain what already waits; here that becomes 1 ms, the shortest wait
        // asked for.
        natsStatus s = natsSubscription_NextMsg(&msg, screen_sub, timeout_ms > 0 ? timeout_ms : 1);
        if (s == NATS_TIMEOUT) return 0;
        if (s == NATS_SLOW_CONSUMER) continue;  // some were dropped: the next one shows the gap
        if (s != NATS_OK) {
            // Other failures count as no message, so the seat's loop goes on while the library
            // tries to reconnect; only a closed connection ends the seat.
            natsStatus conn = natsConnection_Status(session.conn) == NATS_CONN_STATUS_CLOSED ? NATS_CONNECTION_CLOSED : s;
            if (conn == NATS_CONNECTION_CLOSED) {
                std::fprintf(stderr, "the connection to the game's server is closed\n");
                return -1;
            }
            return 0;
        }
        int n = natsMsg_GetDataLength(msg);
        // The bytes belong to the message, so they are copied before it is destroyed.
        if (n > 0 && n <= cap) std::memcpy(buf, natsMsg_GetData(msg), static_cast<size_t>(n));
        natsMsg_Destroy(msg);
        if (n > 0 && n <= cap) return n;
    }
}

void send_key(uint32_t at, uint16_t key) {
    // The publish status is not looked at: join_run sends an unanswered key again after two
    // seconds.
    natsConnection_PublishString(session.conn, key_subject.c_str(), online::format_key_message({at, key}).c_str());
}

void send_hello(uint32_t frame) {
    natsConnection_PublishString(session.conn, hello_subject.c_str(), online::format_hello(frame).c_str());
}

// The subscription goes before its connection, and the library last. The flag makes a second call
// do nothing, as the handles are gone by then.
void close_way() {
    if (closed) return;
    closed = true;
    if (screen_sub) natsSubscription_Destroy(screen_sub);
    screen_sub = nullptr;
    nats_close(&session);
    nats_library_close();
}

}  // namespace

// Checks the link, connects, then subscribes to the seat's screen. seat and out are filled only on
// success, status only on failure: 2 for a malformed link, 1 for the rest.
bool seat_transport_open(const std::string& text, SeatTransport* out, int* seat, int* status) {
    OnlineLink link;
    LinkProblem problem = parse_link(text, &link);
    if (problem != link_ok) {
        std::fprintf(stderr, "not an invitation link: %s\n", link_problem_text(problem));
        *status = 2;
        return false;
    }
    NatsConnectOptions options;
    options.keep_trying = true;  // once in, the seat outlives a server's restart
    options.name = "rediz seat";
    std::string why;
    const std::string user = link.game + "-" + std::to_string(link.seat);
    NatsOpenResult r = nats_open(&session, link_nats_url(link), user, link.secret, options, &why);
    if (r != nats_opened) {
        if (r == nats_refused)
            std::fprintf(stderr, "the game's server refused this link: it is wrong, or its game is gone\n");
        else if (r == nats_unreachable)
            std::fprintf(stderr, "cannot reach the game's server at %s:%d\n", link.host.c_str(), link.port);
        else
            std::fprintf(stderr, "%s\n", why.c_str());
        *status = 1;
        return false;
    }
    key_subject = online::seat_subject(link.game, link.seat, "key");
    hello_subject = online::seat_subject(link.game, link.seat, "hello");
    const std::string screen_subject = online::seat_subject(link.game, link.seat, "screen");
    natsStatus s = natsConnection_SubscribeSync(&screen_sub, session.conn, screen_subject.c_str());
    // A whole picture can be large and many messages can wait while a view is open.
    if (s == NATS_OK) s = natsSubscription_SetPendingLimits(screen_sub, 1 << 16, 256 << 20);
    // Waits up to two seconds for the server's reply, so the subscription has reached it before
    // join_run's first hello asks for a picture.
    if (s == NATS_OK) s = natsConnection_FlushTimeout(session.conn, 2000);
    if (s != NATS_OK) {
        std::fprintf(stderr, "cannot follow the seat's screen on the game's server (%s)\n", natsStatus_GetText(s));
        close_way();
        *status = 1;
        return false;
    }
    *seat = link.seat;
    *out = SeatTransport{next_message, send_key, send_hello, close_way, 20};
    return true;
}
