// The points where a lower layer tells whoever asked that something happened: a host that
// keeps the game folder elsewhere, the page, the computer-only modes and the tests. Each is
// null (the default) when nobody listens; the programs' start-up and the hosts set them.
#pragma once

struct Hooks {
    // Called with the path of each file the programs have written whole (renamed into place
    // and on the disk), for a host that keeps the game folder somewhere of its own and must
    // store it again.
    void (*file_written)(const char* path) = nullptr;
    // Called when a month begins, after the save the player asked for (if any) is written:
    // the page keeps an automatic save of each month's beginning.
    void (*month_begun)() = nullptr;
    // Called with true when a program begins to read a line of typed text (the editor's names
    // and file names) and with false when the line is done: the page brings up a phone's
    // keyboard.
    void (*line_entry)(bool reading) = nullptr;
    // Called when the game's last screen waits for the key that ends it (KEY_SPACE after the
    // land is united, KEY_ENTER after the player's house fell), and with 0 once it is pressed:
    // the page says which key ends the game.
    void (*last_screen)(int key) = nullptr;
    // Called first by end_program; may change the status. A mode with no screen to show uses
    // it to say why the program is leaving.
    void (*end_program)(int* status) = nullptr;
    // Called after every month of computer-only play, before the year's line; for soak tests
    // that check the game state month by month.
    void (*autoplay_month)() = nullptr;
    // Set by computer-only play, which reports the unification on its output instead of
    // showing the ending screen.
    void (*unification_report)() = nullptr;
    // A program that runs the game many times in one process (a fuzz target) has host_exit call
    // this, after the same closing steps, instead of ending the process; it must not return (it
    // jumps back to where the game was started). nullptr ends the process again.
    void (*host_exit)(int status) = nullptr;
    // Such a program also watches the game's key taking and its waits: taking_key is called at
    // the start of every host_take_key, waiting at the start of every host_wait_ticks, and either
    // may end the game through host_exit's way out.
    void (*taking_key)() = nullptr;
    void (*waiting)(int ticks) = nullptr;
    // A game whose seats the computer may play for (frame/sit_in_keys.h): sit_in_given(kind,
    // seat) is called for each sit-in the keys bring, in its place among them and recorded
    // there, and never handed on as a key. While sit_in_answered() is true the key awaited is
    // the computer's to give: host_take_key returns ESC at once, the game's own way back out of
    // any question (not recorded: a replay answers the same), and host_wait_for_any_key and
    // host_peek_key find nothing typed. Without them a sit-in is dropped.
    void (*sit_in_given)(int kind, int seat) = nullptr;
    bool (*sit_in_answered)() = nullptr;
};

extern Hooks hooks;
