// The game's whole state: fixed global tables that live for the entire run,
// laid out byte for byte as they stand in the initial-values file and the saved game.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int COUNTRY_COUNT = 30;
constexpr int BUSHO_SLOTS = 201;   // slot 200 travels with the files but is never examined
constexpr int BUSHO_MAX = 200;     // every loop over generals runs over slots 0..199

constexpr int16_t RANK_DAIMYO = 0;
constexpr int16_t RANK_LORD = 1;
constexpr int16_t RANK_GENERAL = 2;

constexpr int16_t UNIT_CAVALRY = 0;
constexpr int16_t UNIT_FOOT = 1;
constexpr int16_t UNIT_GUN = 2;

constexpr int16_t COUNTRY_NONE = -1;
constexpr int16_t COUNTRY_EXILED = 50;  // the daimyo of a destroyed clan

#pragma pack(push, 1)
struct Country {
    char name[20];
    int16_t gold;
    int16_t rice;
    int16_t town;
    int16_t kokudaka;
    int16_t loyalty;
    int16_t is_player;
    int16_t ruler;
    char neighbors[20];
    char entry_sides[10];
    int16_t reserved[5];
    int16_t control;
};

struct Busho {
    char name[20];
    int16_t politics;
    int16_t combat;
    int16_t charisma;
    int16_t soldiers;
    int16_t training;
    int16_t country;
    int16_t rank;
    int16_t action;
    int16_t unit_type;
};

struct Point16 {
    int16_t x;
    int16_t y;
};
#pragma pack(pop)

static_assert(sizeof(Country) == 76);
static_assert(offsetof(Country, gold) == 20);
static_assert(offsetof(Country, loyalty) == 28);
static_assert(offsetof(Country, ruler) == 32);
static_assert(offsetof(Country, neighbors) == 34);
static_assert(offsetof(Country, entry_sides) == 54);
static_assert(offsetof(Country, reserved) == 64);
static_assert(offsetof(Country, control) == 74);
static_assert(sizeof(Busho) == 38);
static_assert(offsetof(Busho, politics) == 20);
static_assert(offsetof(Busho, country) == 30);
static_assert(offsetof(Busho, rank) == 32);
static_assert(offsetof(Busho, action) == 34);
static_assert(offsetof(Busho, unit_type) == 36);

extern const Point16 country_pos[COUNTRY_COUNT];

// How a game ended, for the month loop and main; GAME_GOES_ON while it is played.
constexpr int16_t GAME_GOES_ON = 0;
constexpr int16_t GAME_QUIT = 1;        // the system menu's quit
constexpr int16_t GAME_UNIFIED = 2;     // one clan holds the land
constexpr int16_t GAME_OVER = 3;        // the last player's clan has fallen
constexpr int16_t GAME_YEARS_OUT = 4;   // computer-only play has played its years

constexpr int PLAYERS_MAX = 8;

// Everything a game changes as it is played, in one record: saving, resetting or copying a
// game is one assignment. The screen's size, the pictures, the hosts and the programs' modes
// live elsewhere.
struct GameState {
    Country countries[COUNTRY_COUNT];
    Busho bushos[BUSHO_SLOTS];
    int16_t year = 1560;
    int16_t month = 1;
    int16_t turn_order[COUNTRY_COUNT];
    int16_t current_country = 0;
    double rice_rate = 0.0;
    double soldier_rate = 0.0;
    int16_t ai_temper = 0;
    int16_t message_delay = 10;
    int16_t save_pending = 0;
    int16_t sound_on = 0;
    char entry_side = 0;
    // Computer-only play (autoplay and the balance report): no clan is the player's, so nobody is
    // asked to choose defenders and nobody can lose the game; every country is the computer's.
    bool computer_only_play = false;
    uint32_t rand_next = 1;  // the generator's state
    // Players taking turns at the keyboard: 1 alone, up to PLAYERS_MAX in a hot-seat game. A
    // country's is_player holds the number (1..players) of the player whose clan holds it.
    int16_t players = 1;
    int16_t at_keyboard = 0;  // the player who had the keyboard last, 0 before anyone
    int16_t end = GAME_GOES_ON;
    // The seats the computer plays for (tables/sit_ins.h): SEAT_AWAY or SEAT_RESIGNED, by the
    // player's number; sit-ins take effect once the months have begun (the clans all chosen).
    signed char seats_sat_in[PLAYERS_MAX + 1] = {};
    bool months_begun = false;
};

// Values of Country::control.
constexpr int16_t CONTROL_DIRECT = 1;     // the player gives the orders (直轄)
constexpr int16_t CONTROL_DELEGATED = 2;  // the computer plays the player's country (委任)

// The country (an index) that the k-th pair of digits of a neighbour list names; the pair is
// not checked, so a damaged list can name a country outside the table.
inline int neighbor_at(const Country& c, int k) {
    return (c.neighbors[2 * k] - '0') * 10 + (c.neighbors[2 * k + 1] - '0') - 1;
}

// The four queries shared by the commands, the computer and the wars. is_adjacent also
// records, when to is a neighbour, the entry side that from's list gives it in entry_side:
// some callers ask it for that alone.
int16_t is_adjacent(int from, int to);
int16_t count_busho(int c);
int16_t total_soldiers(int c);
int16_t find_castle_lord(int c);
// The daimyo of player p's clan (the ruler of p's first country), or -1 when p holds none.
int16_t player_daimyo(int p);

// The single pseudo-random generator: draws 0..32767, seeded with one byte.
void game_srand(unsigned seed);
int16_t game_rand();
// The next count draws into out, in order: the same as count calls of game_rand.
void game_rand_fill(int16_t* out, int count);
// Takes the next count draws without their values: the same as count calls of game_rand.
void game_rand_skip(int count);

// A name field may fill all 20 bytes without its NUL; these copies are always
// terminated, so printing one never reads past the record. Use as busho_name(i).s.
struct NameText {
    char s[21];
};
NameText name_text(const char (&field)[20]);
NameText busho_name(int i);
NameText country_name(int c);
