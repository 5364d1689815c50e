// F5 hands the player's side of a battle to the computer's battle turn and back; F6 spends
// the rest of a phase waiting for the player's units that have not acted.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "battle/war.h"
#include "frame/sjis.h"
#include "frame/text_history.h"
#include "tests/battle/battle_world.h"

namespace {

// A field with a river on the west and low hills and forest between the armies, so that the
// computer's play has choices to make: moves, melee, gun fire at two squares.
const char* const field_rows[8] = {
    "3300000000000000", "3300001000000000", "3300022000000000", "3000000100070000",
    "3300000200000000", "3300010000000000", "3300000000000000", "3300000000000000",
};
const char* const castle_rows[8] = {
    "0000000000000000", "0000000000000000", "0000000000066666", "0000000000060006",
    "0000000000057006", "0000000000060006", "0000000000066666", "0000000000000000",
};

struct War {
    std::string dir;
    int attackers[3], defenders[3];
};

// Country 0 attacks country 1 with three units; the player holds the attacker or the
// defender. No neighbour of the battlefield belongs to the defender's clan, so he never
// retreats (his clan's other country is not a neighbour); he may hold out in the castle.
War set_up(const char* name, bool player_attacks) {
    War w;
    w.dir = fresh_dir(name);
    reset_world();
    game.countries[29].is_player = 0;
    game.countries[player_attacks ? 0 : 1].is_player = 1;
    // Each clan's daimyo sits in a second country, so losing the battle ends neither clan
    // nor the game.
    game.countries[player_attacks ? 3 : 4].is_player = 1;
    game.countries[3].ruler = 0;
    game.countries[4].ruler = 1;
    game.bushos[0].country = 3;
    game.bushos[1].country = 4;
    link_countries(0, 1, 'W', 'E');
    w.attackers[0] = add_general(0, RANK_GENERAL, UNIT_FOOT, 90, 70, 80, 100, "攻 一");
    w.attackers[1] = add_general(0, RANK_GENERAL, UNIT_CAVALRY, 60, 60, 60, 100, "攻 二");
    w.attackers[2] = add_general(0, RANK_GENERAL, UNIT_GUN, 50, 50, 70, 100, "攻 三");
    w.defenders[0] = add_general(1, RANK_LORD, UNIT_FOOT, 80, 60, 60, 100, "守 一");
    w.defenders[1] = add_general(1, RANK_GENERAL, UNIT_GUN, 60, 50, 50, 100, "守 二");
    w.defenders[2] = add_general(1, RANK_GENERAL, UNIT_CAVALRY, 40, 60, 50, 100, "守 三");
    set_side(0, 0, 300, {w.attackers[0], w.attackers[1], w.attackers[2]});
    set_side(1, 1, 300, {w.defenders[0], w.defenders[1], w.defenders[2]});
    is_adjacent(0, 1);
    write_file(w.dir + "/rediz.map", battlefield_file(1, field_rows, castle_rows));
    history_forget();
    return w;
}

void fight(const War& w, const std::string& keys, unsigned seed) {
    InDir in(w.dir);
    open_keys_traced(keys.c_str());
    game_srand(seed);
    fight_war();
}

// Everything the war decided: the two tables, the war's records and the generator's next draw.
std::string outcome() {
    std::string s(reinterpret_cast<const char*>(game.countries), sizeof game.countries);
    s.append(reinterpret_cast<const char*>(game.bushos), sizeof game.bushos);
    for (const WarSide& side : battle.war_sides) {
        s.append(reinterpret_cast<const char*>(side.members), sizeof side.members);
        s.append(reinterpret_cast<const char*>(side.unit_x), sizeof side.unit_x);
        s.append(reinterpret_cast<const char*>(side.unit_y), sizeof side.unit_y);
        s += std::to_string(side.provisions) + "," + std::to_string(side.last_member) + ",";
    }
    s += std::to_string(battle.winner) + "," + std::to_string(battle.end_state) + "," +
         std::to_string(battle.battle_day) + "," + std::to_string(battle.time_of_day) + "," +
         std::to_string(battle.battle_map) + "," + std::to_string(game_rand());
    return s;
}

std::string history_utf8() {
    std::string out;
    for (int i = 0; i < history_count(); ++i) {
        const TextCell* line = history_line(i);
        std::string sjis;
        for (int c = 0; c < SCREEN_COLS; ++c)
            if (line[c].kind != CELL_EMPTY) sjis += static_cast<char>(line[c].byte);
        char buf[400];
        sjis_to_utf8(sjis.c_str(), buf, sizeof buf);
        out += buf;
        out += '\n';
    }
    return out;
}

// The keys the battle took, from the trace's "== key N: NAME" lines (not the script's end).
int keys_taken(const std::string& trace) {
    int n = 0;
    for (size_t at = trace.find("== key "); at != std::string::npos; at = trace.find("== key ", at + 1)) {
        size_t end = trace.find('\n', at);
        if (trace.compare(end - 5, 5, ": END") != 0) ++n;
    }
    return n;
}

TEST(HandOver, F5PlaysThePlayersSideAsTheComputersBattleTurnWould) {
    struct Case {
        bool player_attacks;
        unsigned seed;
    } cases[] = {{true, 3}, {true, 11}, {false, 5}, {false, 42}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.player_attacks ? "attacker" : "defender") + " seed " + std::to_string(c.seed));
        War by_rules = set_up("rules", c.player_attacks);
        world.modes.battle_ai_both_sides = 1;
        fight(by_rules, "", c.seed);
        std::string expect = outcome();

        War by_f5 = set_up("f5", c.player_attacks);
        fight(by_f5, "<f5>", c.seed);
        EXPECT_EQ(outcome(), expect);
        EXPECT_EQ(keys_taken(traced_screens()), 1) << "the battle asked for no key after F5";
        std::string h = history_utf8();
        EXPECT_NE(h.find(u8"F5:"), std::string::npos) << h;
        EXPECT_NE(h.find(c.player_attacks ? u8"家01軍の指揮をコンピュータに任せた" : u8"家02軍の指揮をコンピュータに任せた"),
                  std::string::npos)
            << h;
    }
}

TEST(HandOver, F5AgainGivesTheNextUnitBackToThePlayer) {
    War w = set_up("back", true);
    // F5 at the first attacker's menu; F5 waiting when the second comes gives it back: its
    // menu is shown and it waits (5); the third unit's menu hands the side over again.
    fight(w, "<f5><f5>5<f5>", 3);
    std::string t = traced_screens();
    size_t wait_key = t.find("== key 3: 5");
    ASSERT_NE(wait_key, std::string::npos) << t;
    size_t screen_start = t.rfind("== key 2:", wait_key);
    std::string at_wait = t.substr(screen_start, wait_key - screen_start);
    EXPECT_NE(at_wait.find(u8"攻 二 60"), std::string::npos) << "the second unit's own menu answered 5\n" << at_wait;
    EXPECT_EQ(keys_taken(t), 4);
    std::string h = history_utf8();
    size_t first = h.find(u8"家01軍の指揮をコンピュータに任せた");
    size_t back = h.find(u8"家01軍の指揮を取り戻した");
    ASSERT_NE(first, std::string::npos) << h;
    ASSERT_NE(back, std::string::npos) << h;
    EXPECT_LT(first, back);
    EXPECT_NE(h.find(u8"家01軍の指揮をコンピュータに任せた", back), std::string::npos) << h;
    EXPECT_NE(battle.winner, -1);
}

TEST(HandOver, F6SpendsThePhaseWaitingForEveryUnitNotYetActed) {
    War w = set_up("phase", true);
    battle.war_sides[0].provisions = 3;  // 200 soldiers eat 6 at the first nightfall: one day only
    // At dawn the commander waits (5) and F6 comes at the cavalry's first action: its second
    // and the gunners' are spent waiting. At noon and at night F6 at the commander's menu.
    fight(w, "5<f6><f6><f6>", 3);
    EXPECT_EQ(battle.end_state, END_NO_PROVISIONS);
    EXPECT_EQ(battle.winner, 1);
    EXPECT_EQ(keys_taken(traced_screens()), 4) << "no unit after F6 was asked in its phase";
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(battle.war_sides[0].unit_x[j], battle.war_sides[0].prev_x[j])
                << "unit " << j << " never moved";
        EXPECT_EQ(battle.war_sides[0].unit_y[j], battle.war_sides[0].prev_y[j])
                << "unit " << j << " never moved";
    }
    std::string h = history_utf8();
    int notes = 0;
    for (size_t at = h.find(u8"家01軍：残りの部隊はこの刻待機"); at != std::string::npos;
         at = h.find(u8"家01軍：残りの部隊はこの刻待機", at + 1))
        ++notes;
    EXPECT_EQ(notes, 3) << h;
}

TEST(HandOver, AtTheCursorF5AndF6AreIgnoredAsBefore) {
    War w = set_up("cursor", true);
    battle.war_sides[0].provisions = 3;
    fight(w, "1<f5><f6><esc>" "5555" "5555" "5555", 3);
    EXPECT_EQ(battle.end_state, END_NO_PROVISIONS);
    std::string h = history_utf8();
    EXPECT_EQ(h.find(u8"指揮をコンピュータに任せた"), std::string::npos) << h;
    EXPECT_EQ(h.find(u8"この刻待機"), std::string::npos) << h;
}

}  // namespace
