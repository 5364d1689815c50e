// The hosts, one row each, in the order the automatic choice tries them. The kind, the
// --host= names of the usage text and the parser, the open functions' declarations and
// host_open's order are all made from these rows: a new host is its file, which fills
// HostBackend, and one row here.
//
//   row(KIND, "name", probe, open, "refusal")
//     KIND     the host's HostKind is HOST_KIND
//     name     --host=name
//     probe    bool(): what the host needs is there, so the automatic choice may try it
//     open     bool(const HostOptions&): opens the host, false when it cannot run here after all
//     refusal  what is said (status 2) when it was asked for by name and cannot open
//
// The first row is written first(...), the others next(...): the usage joins the names with
// '|'. The last row needs nothing and always opens: the automatic choice ends there. The
// probes the rows share are host_display_named, host_on_terminal, host_always and
// host_never (host.cpp: a host only asked for by name, the net host, which says itself why
// it cannot open).
#pragma once

#ifdef __EMSCRIPTEN__
// The browser build: the page, or headless for a program run in a browser's tests.
#define HOST_TABLE(first, next)                                \
    first(PAGE, "page", host_always, web_host_open, "")        \
    next(HEADLESS, "headless", host_always, headless_host_open, "")
// The rest of the --host line, aligned with the usage's other options.
#define HOST_CHOICE_HELP "        where to run (default: the page)\n"
#else
#define HOST_TABLE(first, next)                                                              \
    first(WINDOW, "window", host_display_named, window_host_open,                            \
          "no window can be opened here (no display?); try --host=tty\n")                    \
    next(TTY, "tty", host_on_terminal, terminal_host_open, "no terminal to run in; try --host=headless\n") \
    next(NET, "net", host_never, net_host_open, "")                                          \
    next(HEADLESS, "headless", host_always, headless_host_open, "")
#define HOST_CHOICE_HELP                                                    \
    "  where to run (default: a window when there is a display,\n" \
    "                              else the terminal)\n"
#endif
