// Help for the prompt at hand: F4 shows, over the whole screen, what the menu or question on
// screen offers, what its choices cost and which figures they change, and which keys it
// takes. The program names its prompts as it asks them (help_topic_set from the commands,
// help_keys_set from the prompts themselves); the hosts keep the key for themselves, as F1's
// history: the program never sees it, no time passes while the page is open, and the screen
// comes back as it was, so a recorded game plays the same with or without F4.
#pragma once
#include <cstdint>

#include "text/text.h"

constexpr uint16_t HELP_KEY = 0x3E00;  // F4

// What a page is about. The order is the table's in help_page.cpp.
enum HelpTopic : uint8_t {
    HELP_NONE,  // nothing asked yet, or a program without topics: the keys every host keeps
    HELP_TITLE,
    HELP_CHOOSE_CLAN,
    HELP_HAND_OVER,
    HELP_TURN_MENU,
    HELP_INFORMATION,
    HELP_DOMESTIC,
    HELP_DEVELOP,
    HELP_GOVERNANCE,
    HELP_MERCHANTS,
    HELP_TRANSPORT,
    HELP_MILITARY,
    HELP_TRAINING,
    HELP_CONSCRIPTION,
    HELP_WAR_TARGET,
    HELP_WAR_ARMY,
    HELP_WAR_RICE,
    HELP_PERSONNEL,
    HELP_LORD_CHANGE,
    HELP_MOVE,
    HELP_SYSTEM,
    HELP_DEFENCE,
    HELP_BATTLE_MENU,
    HELP_BATTLE_MOVE,
    HELP_BATTLE_ATTACK,
    HELP_BATTLE_RETREAT,
    HELP_BATTLE_INFO,
    HELP_ENDING,
    HELP_EDITOR_LIST,
    HELP_EDITOR_ENTRY,
    HELP_EDITOR_FILE,
    HELP_TOPIC_COUNT
};

// The kind of prompt waiting, for the page's last lines: which keys answer it.
enum HelpKeys : uint8_t {
    HELP_KEYS_NONE,    // the topic's text tells the keys
    HELP_KEYS_CHOICE,  // one digit lo..hi answers at once
    HELP_KEYS_NUMBER,  // a number lo..hi, typed and confirmed
    HELP_KEYS_LIST,    // the list of generals, one to be chosen
    HELP_KEYS_LIST_MANY,  // the list of generals, several to be marked
    HELP_KEYS_SQUARE,  // a square of the battlefield, by the keypad's directions
    HELP_KEYS_ANY,     // any key goes on
    HELP_KEYS_COUNT
};

void help_topic_set(HelpTopic topic);
void help_keys_set(HelpKeys keys, int lo = 0, int hi = 0);
HelpTopic help_topic();
HelpKeys help_keys();

// The catalogue's text of a topic (its first line is the page's heading) and of a kind of
// prompt's keys other than HELP_KEYS_NONE (with the range's two numbers as its printf
// arguments where it has them).
TextId help_topic_text(HelpTopic topic);
TextId help_keys_text(HelpKeys keys);

// The page's lines for the topic and keys now current, as it shows them: the topic's text,
// a blank line and the keys' text with their range. Returns the number of lines (at most
// max_lines), each written into lines[i] (Shift-JIS, ended, at most HELP_LINE_BYTES - 1).
constexpr int HELP_LINE_BYTES = 96;
constexpr int HELP_LINES_MAX = 64;
int help_page_lines(char (*lines)[HELP_LINE_BYTES], int max_lines);

// When key is the help key: shows the page, reads keys with take_key (which neither records
// nor shows them to the program) until F4 or ESC, puts the screen back and returns true.
// False for every other key.
bool help_page_claims(uint16_t key, uint16_t (*take_key)());
