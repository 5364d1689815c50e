// A seat's messages in the browser: the page's script keeps the WebSocket to the NATS server
// (nats.ws) and hands this side the seat's messages; keys and hellos go back through it.
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "host/seat_client.h"
#include "host/seat_screen.h"
#include "online/link.h"
#include "online/seat_messages.h"

// clang-format off
EM_ASYNC_JS(int, js_join_open, (const char* ws_url, const char* user, const char* password, const char* game, int seat), {
    return await RedizJoin.open(UTF8ToString(ws_url), UTF8ToString(user), UTF8ToString(password), UTF8ToString(game), seat);
});
// The next message into buf: its length, 0 none yet, -1 the way is gone, -2 too long.
EM_ASYNC_JS(int, js_join_next, (uint8_t* buf, int cap, int timeout_ms), {
    return await RedizJoin.next(buf, cap, timeout_ms);
});
EM_JS(void, js_join_publish, (int what, const char* text), {
    RedizJoin.publish(what, UTF8ToString(text));
});
EM_JS(void, js_join_close, (), {
    RedizJoin.close();
});
// clang-format on

namespace {

int next_message(uint8_t* buf, int cap, int timeout_ms) {
    for (;;) {
        int n = js_join_next(buf, cap, timeout_ms);
        if (n != -2) return n;
    }
}

void send_key(uint32_t at, uint16_t key) { js_join_publish(0, online::format_key_message({at, key}).c_str()); }

void send_hello(uint32_t frame) { js_join_publish(1, online::format_hello(frame).c_str()); }

void close_way() { js_join_close(); }

}  // namespace

bool seat_transport_open(const std::string& text, SeatTransport* out, int* seat, int* status) {
    OnlineLink link;
    LinkProblem problem = parse_link(text, &link);
    if (problem != link_ok) {
        std::fprintf(stderr, "not an invitation link: %s\n", link_problem_text(problem));
        *status = 2;
        return false;
    }
    const std::string user = link.game + "-" + std::to_string(link.seat);
    // The page says why itself (refused, unreachable) when the way cannot be opened.
    if (!js_join_open(link_ws_url(link).c_str(), user.c_str(), link.secret.c_str(), link.game.c_str(), link.seat)) {
        *status = 1;
        return false;
    }
    *seat = link.seat;
    *out = SeatTransport{next_message, send_key, send_hello, close_way, 1000};
    return true;
}

// For the page's tests (window.rediz.turn()): 1 while the game awaits this seat's key and none
// went for the question yet, so that a test types a seat's next key then.
extern "C" EMSCRIPTEN_KEEPALIVE int web_seat_turn() { return seat_screen_key_wanted() ? 1 : 0; }
