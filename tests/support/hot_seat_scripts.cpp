#include "tests/support/hot_seat_scripts.h"

namespace {

// The war of tests/e2e/hot_seat_run_test.cpp: the attacker sends his daimyo alone with 50
// rice, a castle lord left at home; the defender's player presses "my turn" and sends nobody
// besides the lord; in the battle (both looking on) the defender's cavalry waits twice and
// the attacker's withdraws to its home.
void war(std::vector<SeatKeys>& out, int attacker, int defender, int target, int home) {
    out.push_back({attacker, true, "53" + std::to_string(target) + "<enter><space><esc>50<enter>1<space>"});
    out.push_back({defender, false, "<space>"});
    out.push_back({defender, true, "<esc>"});
    out.push_back({defender, false, "55"});
    out.push_back({attacker, false, "4" + std::to_string(home) + "<enter>"});
}

std::vector<HotSeatScript> make() {
    std::vector<HotSeatScript> all;
    // Player 1 (陸前) attacks player 2's 越後. Player 2 then plays 上野 (asks for the save,
    // rests) and 越後 (rests); February begins with his 越後 again: no hand-over, the space
    // answers nothing, and he quits.
    HotSeatScript two{
        "two players",
        2,
        {{0, false, "112"}, {1, false, "1<enter>1"}, {2, false, "1<enter>2<enter>1"}, {1, false, "<space>"}}};
    war(two.pieces, 1, 2, 2, 1);
    two.pieces.push_back({2, false, "<space>"});
    two.pieces.push_back({2, true,
                          "721"
                          "8"
                          "8"
                          "<space>711"});
    all.push_back(two);
    // Player 1 rests; player 3 (磐城) attacks player 2's 上野; player 2 asks for the save on
    // 上野 and rests on both; in February player 1 quits.
    HotSeatScript three{"three players",
                        3,
                        {{0, false, "112"},
                         {1, false, "1<enter>1"},
                         {2, false, "2<enter>1"},
                         {3, false, "3<enter>1"},
                         {1, false, "<space>"},
                         {1, true, "8"},
                         {3, false, "<space>"}}};
    war(three.pieces, 3, 2, 4, 3);
    three.pieces.push_back({2, false, "<space>"});
    three.pieces.push_back({2, true,
                            "721"
                            "8"
                            "8"});
    three.pieces.push_back({1, false, "<space>"});
    three.pieces.push_back({1, true, "711"});
    all.push_back(three);
    // No war, but every hand-over and one player's two countries in a row (武蔵 and 相模: the
    // space meets his menu): January's turns are 1, 4, 4, 3, 2, 2 (player 2 asks for the save),
    // February's 4, 3 and 2, who quits.
    all.push_back({"four players",
                   4,
                   {{0, false, "112"},
                    {1, false, "1<enter>1"},
                    {2, false, "2<enter>1"},
                    {3, false, "3<enter>1"},
                    {4, false, "5<enter>1"},
                    {1, false, "<space>"},
                    {1, true, "8"},
                    {4, false, "<space>"},
                    {4, true, "8<space>8"},
                    {3, false, "<space>"},
                    {3, true, "8"},
                    {2, false, "<space>"},
                    {2, true, "7218<space>8"},
                    {4, false, "<space>"},
                    {4, true, "8"},
                    {3, false, "<space>"},
                    {3, true, "8"},
                    {2, false, "<space>"},
                    {2, true, "711"}}});
    return all;
}

}  // namespace

std::string HotSeatScript::keys() const {
    std::string all;
    for (const SeatKeys& p : pieces) all += p.keys;
    return all;
}

const std::vector<HotSeatScript>& hot_seat_scripts() {
    static const std::vector<HotSeatScript> scripts = make();
    return scripts;
}

int keys_in(const std::string& keys) {
    int n = 0;
    for (size_t i = 0; i < keys.size(); ++i, ++n)
        if (keys[i] == '<') i = keys.find('>', i);
    return n;
}
