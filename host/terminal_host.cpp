// The terminal host: the screen drawn on a character terminal (over ssh, in tmux), the keys
// read raw and decoded, the terminal given back as it was on every way out.
#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "host/host.h"
#include "host/key_script.h"
#include "host/message_log.h"
#include "host/realtime.h"
#include "host/speaker.h"
#include "host/terminal_battlefield.h"
#include "host/terminal_keys.h"
#include "host/terminal_render.h"
#include "host/view_texts.h"
#include "frame/screen.h"
#include "frame/sjis.h"
#include "frame/text_pixels.h"
#include "text/text.h"

namespace {

constexpr int ESC_WAIT_MS = 50;  // an ESC with nothing after it for this long is the Esc key
constexpr int RESIZE_WAIT_MS = 400;  // how long a terminal asked to grow is given
// A signal handler's leaving sequence waits at most this many times this long for room.
constexpr int HANDLER_WRITE_TRIES = 10, HANDLER_WRITE_WAIT_MS = 20;
// Alternate screen, no line wrap (a character in the last column never scrolls), cursor hidden.
constexpr char ENTER_SEQ[] = "\x1b[?1049h\x1b[?7l\x1b[?25l\x1b[0m\x1b[H\x1b[2J";
constexpr char LEAVE_SEQ[] = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";

int tty_in = 0, tty_out = 1;
termios saved_mode;
volatile sig_atomic_t raw_active = 0;
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t hung_up = 0;
volatile sig_atomic_t continued = 0;     // SIGCONT came: take the terminal again, draw it all
volatile sig_atomic_t given_back = 0;    // the program is ending: the terminal is not taken again
// A signal may be taken by any thread (the sound library has its own), and then the main
// loop's wait would not end on it: each handler also writes a byte here, which the wait
// watches beside the terminal.
int wake_pipe[2] = {-1, -1};
bool waited_for_player = false;  // the program has waited for a key at least once
bool terminal_gone = false;      // the terminal hung up
int text_rows = 25;

TermScreen shown;
uint32_t shown_version = 0;
int shown_cursor_col = -1, shown_cursor_row = -1;
bool shown_cursor_visible = false;
bool too_small = false;
char out_buf[1 << 16];
// The live message log in the terminal's rows below the screen, when it has two or more.
int log_rows = 0;
Screen log_screen;
TermScreen log_shown;
uint32_t log_version = 0;

uint8_t in_buf[512];
int in_len = 0;

void wake_main_loop() {
    if (wake_pipe[1] < 0) return;
    int saved_errno = errno;
    ssize_t ignored = write(wake_pipe[1], "", 1);  // a full pipe already wakes it
    (void)ignored;
    errno = saved_errno;
}

// Writes the bytes, or as many as go out while `while_raw` says the terminal is still the
// program's when that matters.
void write_out(const char* p, size_t n, bool while_raw) {
    while (n > 0 && (!while_raw || raw_active)) {
        ssize_t w = write(tty_out, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return;  // a terminal that is gone takes nothing more
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
}

// The screen's bytes: only while the terminal is the program's (a stop in the middle of a
// drawing gives it back, and the rest of that drawing must not land on the shell's screen).
void write_all(const char* p, size_t n) { write_out(p, n, true); }

// Bytes that must all go out, the terminal given back or not.
void write_fully(const char* p, size_t n) { write_out(p, n, false); }

void restore_terminal() {
    given_back = 1;
    if (!raw_active) return;
    raw_active = 0;
    write_fully(LEAVE_SEQ, sizeof LEAVE_SEQ - 1);
    tcsetattr(tty_in, TCSANOW, &saved_mode);
}

void restore_at_exit() { restore_terminal(); }

// From a signal handler (async-signal-safe): the leaving sequence is written once, without
// blocking, since a terminal whose reader has stalled would hold the handler, and with it a
// SIGTERM, for as long as it stays stalled. A terminal that is only busy gets a moment to
// take it. The modes go back in any case.
void restore_from_handler() {
    if (!raw_active) return;
    raw_active = 0;
    int flags = fcntl(tty_out, F_GETFL);
    if (flags != -1) fcntl(tty_out, F_SETFL, flags | O_NONBLOCK);
    const char* p = LEAVE_SEQ;
    size_t n = sizeof LEAVE_SEQ - 1;
    for (int tries = 0; n > 0 && tries < HANDLER_WRITE_TRIES; ++tries) {
        ssize_t w = write(tty_out, p, n);
        if (w > 0) {
            p += w;
            n -= static_cast<size_t>(w);
            continue;
        }
        if (w < 0 && errno != EAGAIN && errno != EINTR) break;
        pollfd room{tty_out, POLLOUT, 0};
        poll(&room, 1, HANDLER_WRITE_WAIT_MS);
    }
    // The flag belongs to the open terminal, which the shell shares.
    if (flags != -1) fcntl(tty_out, F_SETFL, flags);
    // Setting the modes from a background process group would stop the program instead.
    if (tcgetpgrp(tty_in) == getpgrp()) tcsetattr(tty_in, TCSANOW, &saved_mode);
}

// A signal that ends the program: give the terminal back, then let the signal do what it
// would have done.
void fatal_signal(int sig) {
    int saved_errno = errno;
    given_back = 1;
    restore_from_handler();
    signal(sig, SIG_DFL);
    raise(sig);
    errno = saved_errno;
}

void install(int sig, void (*handler)(int));
void note_continue(int);

// A stop (kill -TSTP, or the shell's suspend): the terminal goes back to the shell as it
// was, then the program stops; when it is continued, the main loop takes the terminal again.
void stop_signal(int) {
    int saved_errno = errno;
    restore_from_handler();
    signal(SIGTSTP, SIG_DFL);
    sigset_t tstp;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    raise(SIGTSTP);  // pending while this handler runs
    sigprocmask(SIG_UNBLOCK, &tstp, nullptr);  // the stop happens here
    install(SIGTSTP, stop_signal);
    continued = 1;
    wake_main_loop();
    errno = saved_errno;
}

void note_continue(int) {
    continued = 1;
    wake_main_loop();
}

void note_resize(int) {
    resized = 1;
    wake_main_loop();
}
void note_hangup(int) {
    hung_up = 1;
    wake_main_loop();
}

void install(int sig, void (*handler)(int)) {
    struct sigaction old {};
    // A signal ignored from the start (nohup, a background job) stays ignored.
    if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN &&
        (sig == SIGINT || sig == SIGQUIT || sig == SIGHUP || sig == SIGTERM || sig == SIGTSTP))
        return;
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;  // no restart: a waiting poll returns so the flag is seen
    sigaction(sig, &sa, nullptr);
}

bool enter_raw_mode() {
    termios raw = saved_mode;
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
    raw.c_lflag |= ISIG;  // Ctrl-C still interrupts (and the terminal is restored)
    raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    raw.c_cflag |= CS8;
#ifdef _POSIX_VDISABLE
    raw.c_cc[VSUSP] = _POSIX_VDISABLE;  // the key comes as a byte, taken in decode_input
#endif
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (tcsetattr(tty_in, TCSANOW, &raw) != 0) return false;
    raw_active = 1;
    return true;
}

void terminal_size(int* cols, int* rows) {
    winsize ws{};
    if (ioctl(tty_out, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
        *cols = ws.ws_col;
        *rows = ws.ws_row;
    } else {
        *cols = 80;
        *rows = text_rows;
    }
}

void show_too_small(int cols, int rows) {
    // The terminal takes UTF-8; the catalogue's texts are Shift-JIS.
    char words[5][96];
    const TextId ids[4] = {T_TERM_TOO_SMALL, T_TERM_GROW, T_TERM_GROW_TO, T_TERM_NOW};
    for (int i = 0; i < 4; ++i) sjis_to_utf8(tr(ids[i]), words[i], sizeof words[i]);
    char need[96];
    std::snprintf(need, sizeof need, tr(T_TERM_NEED), SCREEN_COLS, text_rows);
    sjis_to_utf8(need, words[4], sizeof words[4]);
    char msg[512];
    int n = std::snprintf(msg, sizeof msg, "\x1b[0m\x1b[?25l\x1b[H\x1b[2J%s\r\n%s\r\n%d x %d %s\r\n(%s %d x %d)\r\n%s",
                          words[0], words[1], SCREEN_COLS, text_rows, words[2], words[3], cols, rows, words[4]);
    if (n > 0) write_all(msg, static_cast<size_t>(n < static_cast<int>(sizeof msg) ? n : sizeof msg - 1));
}

// A terminal smaller than the screen is first asked to grow to it (many emulators honour the
// request, 80 x 24 being the common default); the message that it is too small comes only
// if it has not grown after a short wait.
void ask_for_room() {
    int cols = 0, rows = 0;
    terminal_size(&cols, &rows);
    if (cols >= SCREEN_COLS && rows >= text_rows) return;
    char seq[32];
    int n = std::snprintf(seq, sizeof seq, "\x1b[8;%d;%dt", rows > text_rows ? rows : text_rows,
                          cols > SCREEN_COLS ? cols : SCREEN_COLS);
    if (n > 0) write_all(seq, static_cast<size_t>(n));
    for (int waited = 0; waited < RESIZE_WAIT_MS; waited += 20) {
        poll(nullptr, 0, 20);
        terminal_size(&cols, &rows);
        if (cols >= SCREEN_COLS && rows >= text_rows) return;
    }
}

void check_size() {
    int cols = 0, rows = 0;
    terminal_size(&cols, &rows);
    bool small = cols < SCREEN_COLS || rows < text_rows;
    if (small) show_too_small(cols, rows);
    int room = small ? 0 : rows - text_rows;
    if (room > SCREEN_MAX_ROWS) room = SCREEN_MAX_ROWS;
    log_rows = room >= 2 ? room : 0;
    log_shown.valid = false;
    if (small || too_small) shown.valid = false;  // whatever stood there is gone
    too_small = small;
}

// The log below the screen, redrawn when its lines moved; the cursor is put back after it.
void draw_log() {
    if (log_rows == 0 || (log_shown.valid && log_version == message_log_version())) return;
    log_version = message_log_version();
    message_log_fill(&log_screen, log_rows, tr(T_LOG_HEADING));
    int n = terminal_render_log(log_screen, &log_shown, text_rows, out_buf, sizeof out_buf - 32);
    if (n <= 0) return;
    if (screen.cursor_visible)
        n += std::snprintf(out_buf + n, 32, "\x1b[%d;%dH", screen.cursor_row + 1, screen.cursor_col + 1);
    write_all(out_buf, static_cast<size_t>(n));
}

void draw(bool force) {
    if (too_small || !raw_active) return;
    if (!force && shown.valid && screen.version == shown_version && log_shown.valid == (log_rows > 0) && screen.cursor_col == shown_cursor_col &&
        screen.cursor_row == shown_cursor_row && screen.cursor_visible == shown_cursor_visible)
        return;
    if (force) shown.valid = false;
    if (!shown.valid) log_shown.valid = false;  // the whole terminal is cleared first
    int n = terminal_render(screen, screen_plane(), &shown, out_buf, sizeof out_buf);
    shown_version = screen.version;
    shown_cursor_col = screen.cursor_col;
    shown_cursor_row = screen.cursor_row;
    shown_cursor_visible = screen.cursor_visible;
    if (n > 0) write_all(out_buf, static_cast<size_t>(n));
    draw_log();
}

void hang_up() {
    terminal_gone = true;
    host_request_quit();
}

// After a stop, or a continue from a stop the program could not see (SIGSTOP): raw mode
// again (the shell sets its own modes meanwhile), the alternate screen, everything drawn.
// A program continued in the background leaves the terminal to the shell until it is
// brought to the foreground, which continues it once more.
void take_terminal_again() {
    if (given_back) return;
    if (tcgetpgrp(tty_in) != getpgrp()) {
        raw_active = 0;  // the shell has the terminal and its modes: nothing is drawn there
        return;
    }
    if (!enter_raw_mode()) return;
    write_all(ENTER_SEQ, sizeof ENTER_SEQ - 1);
    shown.valid = false;
    check_size();
    draw(true);
}

void handle_signals_seen() {
    if (hung_up) {
        hung_up = 0;
        hang_up();
    }
    if (continued) {
        continued = 0;
        take_terminal_again();
    }
    if (resized) {
        resized = 0;
        check_size();
        draw(true);
    }
}

// The terminal's suspend key (Ctrl-Z unless the user set another), which raw mode hands over
// as a byte: taken as the terminal itself would take it, the whole job stopped (the stop
// handler gives the terminal back first). 0 when the terminal has none.
uint16_t suspend_key() {
    cc_t c = saved_mode.c_cc[VSUSP];
    if (c < 1 || c > 26) return 0;
    return static_cast<uint16_t>(scan_code_for_char(static_cast<uint8_t>('a' + c - 1)) << 8 | c);
}

void decode_input(bool final) {
    uint16_t keys[512];
    int count = 0;
    int used = terminal_decode_keys(in_buf, in_len, final, keys, 512, &count);
    for (int i = 0; i < count; ++i) {
        if (keys[i] == suspend_key()) kill(0, SIGTSTP);
        else realtime_push_key(keys[i]);
    }
    std::memmove(in_buf, in_buf + used, static_cast<size_t>(in_len - used));
    in_len -= used;
}

// Reads what is there; false when the terminal has gone.
bool read_input() {
    ssize_t r = read(tty_in, in_buf + in_len, sizeof in_buf - static_cast<size_t>(in_len));
    if (r > 0) {
        in_len += static_cast<int>(r);
        return true;
    }
    if (r < 0 && (errno == EINTR || errno == EAGAIN)) return true;
    return false;
}

// Waits for input for at most timeout_ms (-1: no limit); 1 input, 0 none, -1 the terminal hung up.
int wait_input(int timeout_ms) {
    pollfd p[2] = {{tty_in, POLLIN, 0}, {wake_pipe[0], POLLIN, 0}};
    int r = poll(p, wake_pipe[0] >= 0 ? 2 : 1, timeout_ms);
    if (r < 0) return 0;  // a signal: the caller looks at the flags
    if (r == 0) return 0;
    if (p[1].revents & POLLIN) {  // a signal: the caller looks at the flags
        char drain[64];
        while (read(wake_pipe[0], drain, sizeof drain) > 0) {
        }
        return 0;
    }
    const pollfd& in = p[0];
    if (in.revents & POLLIN) return 1;
    if (in.revents & (POLLHUP | POLLERR | POLLNVAL)) return -1;
    return 0;
}

// Test-only: REDIZ_TEST_CRASH=1 makes the program die of SIGSEGV once its first screen is
// shown and it waits for a key, so that a test can see the terminal given back after a crash.
bool crash_for_test = false;

void terminal_pump(int timeout_ms) {
    if (crash_for_test) {
        draw(false);
        raise(SIGSEGV);
    }
    if (timeout_ms < 0) waited_for_player = true;
    handle_signals_seen();
    int got = wait_input(timeout_ms);
    handle_signals_seen();
    if (got < 0) hang_up();
    if (got == 0) return;
    if (!read_input()) hang_up();
    decode_input(false);
    // The bytes ended inside an escape sequence: the rest comes at once or not at all.
    while (in_len > 0) {
        int more = wait_input(ESC_WAIT_MS);
        if (more < 0) hang_up();
        if (more == 0) {
            decode_input(true);
            break;
        }
        if (!read_input()) hang_up();
        int before = in_len;
        decode_input(false);
        if (in_len == before && in_len == static_cast<int>(sizeof in_buf)) decode_input(true);
    }
    handle_signals_seen();
}

void terminal_present() { draw(false); }

void terminal_tone(int divisor) { speaker_tone(divisor); }

// A program that ends on a message leaves it to be read: it ends with a failure status, or
// before it ever waited for the player (a start-up stopped by a missing or broken file).
// The player's own quit, or a hang-up, leaves nothing behind.
bool ends_on_message(int status) { return !terminal_gone && (status != 0 || !waited_for_player); }

// The last screen's text on the normal screen, from its first written row to its last.
void print_screen_text() {
    static char text[SCREEN_MAX_ROWS][400];
    int len[SCREEN_MAX_ROWS];
    int first = -1, last = -1;
    for (int row = 0; row < screen.rows && row < SCREEN_MAX_ROWS; ++row) {
        len[row] = screen_row_utf8(row, text[row], sizeof text[row]);
        if (len[row] > 0) {
            if (first < 0) first = row;
            last = row;
        }
    }
    for (int row = first; row >= 0 && row <= last; ++row) {
        write_fully(text[row], static_cast<size_t>(len[row]));
        write_fully("\n", 1);
    }
}

void terminal_close(int status) {
    speaker_close();
    bool keep = ends_on_message(status);
    restore_terminal();
    if (keep) print_screen_text();
}

// Colours for the battlefield unless the user or the terminal type says there are none.
void choose_colours() { shown.colour = terminal_has_colour(std::getenv("TERM"), std::getenv("NO_COLOR")); }

const RealtimeDevice terminal_device = {terminal_pump, terminal_present, terminal_tone, terminal_close};

}  // namespace

bool terminal_host_open(const HostOptions& options) {
    if (!isatty(tty_in) || !isatty(tty_out)) return false;
    if (tcgetattr(tty_in, &saved_mode) != 0) return false;
    text_rows = options.rows;
    const char* crash = std::getenv("REDIZ_TEST_CRASH");
    crash_for_test = crash && std::strcmp(crash, "1") == 0;
    // The terminal's own signals are handled here, not by the audio library.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    speaker_open();
    if (!enter_raw_mode()) {
        speaker_close();
        return false;
    }
    std::atexit(restore_at_exit);
    if (pipe2(wake_pipe, O_NONBLOCK | O_CLOEXEC) != 0) wake_pipe[0] = wake_pipe[1] = -1;
    for (int sig : {SIGINT, SIGTERM, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) install(sig, fatal_signal);
    install(SIGHUP, note_hangup);
    install(SIGWINCH, note_resize);
    install(SIGTSTP, stop_signal);
    install(SIGCONT, note_continue);
    signal(SIGPIPE, SIG_IGN);
    write_all(ENTER_SEQ, sizeof ENTER_SEQ - 1);
    shown.rows = text_rows;
    shown.valid = false;
    choose_colours();
    ask_for_room();
    check_size();
    host_register_backend(realtime_backend(&terminal_device, options.seed));
    draw(true);
    return true;
}
