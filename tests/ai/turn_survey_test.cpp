// The computer's turn counts its figures once and reuses them: every answer must be the one
// the tables give, the ready list and its draws must be the ones a scan of every slot gives,
// and the division-free remainder and the batch of draws must match their plain forms.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "ai/ai_turn.h"
#include "ai/draw_divisor.h"
#include "ai/turn_survey.h"
#include "commands/turn_menu.h"
#include "tables/game_state.h"

namespace {

// The ready list as it has always been made: a scan of every slot, then 50 swaps.
int16_t reference_ready_list(int min_action, int16_t* list) {
    for (int k = 0; k < 200; ++k) list[k] = -1;
    int n = 0;
    for (int i = 0; i < BUSHO_MAX; ++i)
        if (game.bushos[i].country == game.current_country && game.bushos[i].action >= min_action)
            list[n++] = static_cast<int16_t>(i);
    if (n == 0) return -1;
    for (int k = 0; k < 50; ++k) {
        int a = game_rand() % n;
        int b = game_rand() % n;
        std::swap(list[a], list[b]);
    }
    return static_cast<int16_t>(n - 1);
}

// Generals spread over the countries at random, a few with no country or a damaged number,
// soldiers large enough that a country's sum wraps in 16 bits, and every rank.
void random_world(std::mt19937& rng, int crowd) {
    std::memset(game.bushos, 0, sizeof game.bushos);
    std::uniform_int_distribution<int> country(0, COUNTRY_COUNT - 1), pct(0, 99), action(0, 500), soldiers(0, 30000);
    for (int i = 0; i < BUSHO_MAX; ++i) {
        Busho& b = game.bushos[i];
        int p = pct(rng);
        b.country = static_cast<int16_t>(p < 5 ? COUNTRY_NONE : p < 7 ? COUNTRY_EXILED : p < 8 ? 77 : country(rng));
        if (p >= 8 && pct(rng) < crowd) b.country = 4;  // one crowded country
        b.rank = static_cast<int16_t>(pct(rng) % 4);
        b.action = static_cast<int16_t>(action(rng));
        b.soldiers = static_cast<int16_t>(pct(rng) < 30 ? soldiers(rng) : pct(rng));
        b.politics = static_cast<int16_t>(pct(rng) % 10);  // many ties
    }
}

TEST(TurnSurvey, AnswersAreTheTablesAnswers) {
    std::mt19937 rng(7);
    for (int round = 0; round < 40; ++round) {
        random_world(rng, round % 2 ? 60 : 0);
        game.current_country = static_cast<int16_t>(round % COUNTRY_COUNT);
        open_turn_survey();
        for (int c : {-1, 0, 4, 29, 30, 50, 77}) {
            EXPECT_EQ(surveyed_soldiers(c), total_soldiers(c)) << c;
            EXPECT_EQ(surveyed_generals(c), count_busho(c)) << c;
            EXPECT_EQ(surveyed_castle_lord(c), find_castle_lord(c)) << c;
        }
        for (int c = 0; c < COUNTRY_COUNT; ++c) {
            ASSERT_EQ(surveyed_soldiers(c), total_soldiers(c)) << c;
            ASSERT_EQ(surveyed_generals(c), count_busho(c)) << c;
            ASSERT_EQ(surveyed_castle_lord(c), find_castle_lord(c)) << c;
        }
        close_turn_survey();
        // Closed, the answers follow the tables as they change.
        game.bushos[0].country = 3;
        game.bushos[0].soldiers = 9;
        EXPECT_EQ(surveyed_soldiers(3), total_soldiers(3));
        EXPECT_EQ(surveyed_generals(3), count_busho(3));
    }
}

// The figures are carried from one survey to the next by the changes in between: a general
// moving, leaving every country or coming back, a castle lord stepping down or taking the
// seat, soldiers raised past a 16-bit wrap, all between two turns.
TEST(TurnSurvey, ChangesBetweenTurnsAreCarriedOver) {
    std::mt19937 rng(19);
    random_world(rng, 30);
    std::uniform_int_distribution<int> slot(0, BUSHO_MAX - 1), country(-1, COUNTRY_COUNT), pct(0, 99);
    for (int turn = 0; turn < 400; ++turn) {
        game.current_country = static_cast<int16_t>(turn % COUNTRY_COUNT);
        open_turn_survey();
        for (int c = 0; c < COUNTRY_COUNT; ++c) {
            ASSERT_EQ(surveyed_soldiers(c), total_soldiers(c)) << turn << " country " << c;
            ASSERT_EQ(surveyed_generals(c), count_busho(c)) << turn << " country " << c;
            ASSERT_EQ(surveyed_castle_lord(c), find_castle_lord(c)) << turn << " country " << c;
        }
        int n = 0;
        const int16_t* own = surveyed_own_generals(&n);
        ASSERT_NE(own, nullptr);
        std::vector<int16_t> want;
        for (int i = 0; i < BUSHO_MAX; ++i)
            if (game.bushos[i].country == game.current_country) want.push_back(static_cast<int16_t>(i));
        ASSERT_EQ(std::vector<int16_t>(own, own + n), want) << turn;
        close_turn_survey();
        for (int k = pct(rng) % 4; k > 0; --k) {
            Busho& b = game.bushos[slot(rng)];
            switch (pct(rng) % 5) {
                case 0: b.country = static_cast<int16_t>(country(rng) == COUNTRY_COUNT ? COUNTRY_EXILED : country(rng)); break;
                case 1: b.rank = static_cast<int16_t>(pct(rng) % 3); break;
                case 2: b.soldiers = static_cast<int16_t>(b.soldiers + 20000); break;
                case 3: b.training = static_cast<int16_t>(pct(rng)); break;  // counts for nothing
                default: {  // the seat changes hands inside one country
                    int16_t lord = find_castle_lord(b.country);
                    if (lord >= 0) game.bushos[lord].rank = RANK_GENERAL;
                    b.rank = RANK_LORD;
                }
            }
        }
    }
}

TEST(TurnSurvey, ReadyListAndItsDrawsAreAScanOfEverySlot) {
    std::mt19937 rng(11);
    int16_t want[200];
    for (int round = 0; round < 60; ++round) {
        random_world(rng, round % 3 ? 95 : 0);  // up to nearly every slot in one country
        game.current_country = static_cast<int16_t>(round % 3 ? 4 : round % COUNTRY_COUNT);
        for (bool open : {false, true}) {
            if (open) open_turn_survey();
            for (int min_action : {0, 30, 90, 110, 400, 501}) {
                game_srand(static_cast<unsigned>(round * 31 + min_action));
                int16_t want_last = reference_ready_list(min_action, want);
                int16_t want_next = game_rand();
                game_srand(static_cast<unsigned>(round * 31 + min_action));
                ASSERT_EQ(list_ready_busho(min_action), want_last) << round << " " << min_action;
                ASSERT_EQ(std::vector<int16_t>(picker.list, picker.list + 200),
                          std::vector<int16_t>(want, want + 200));
                ASSERT_EQ(game_rand(), want_next) << "the draws after the list";
            }
            close_turn_survey();
        }
    }
}

TEST(TurnSurvey, RandomReadyIsTheDrawnEntryOfTheShuffledList) {
    std::mt19937 rng(23);
    int16_t list[200];
    for (int round = 0; round < 60; ++round) {
        random_world(rng, round % 3 ? 95 : 10);
        game.current_country = static_cast<int16_t>(round % 3 ? 4 : round % COUNTRY_COUNT);
        for (bool open : {false, true}) {
            if (open) open_turn_survey();
            for (int min_action : {0, 80, 110, 501}) {
                game_srand(static_cast<unsigned>(round * 17 + min_action));
                int16_t last = reference_ready_list(min_action, list);
                int16_t want = last < 0 ? -1 : list[game_rand() % (last + 1)];
                int16_t want_next = game_rand();
                game_srand(static_cast<unsigned>(round * 17 + min_action));
                ASSERT_EQ(random_ready_busho(min_action), want) << round << " " << min_action;
                ASSERT_EQ(game_rand(), want_next) << "the draws after the choice";
            }
            close_turn_survey();
        }
    }
}

TEST(TurnSurvey, MostPoliticalIsTheSameWithTheSurvey) {
    std::mt19937 rng(5);
    for (int round = 0; round < 40; ++round) {
        random_world(rng, 70);
        game.current_country = 4;
        for (int min_action : {0, 90, 300, 500}) {
            int16_t plain = most_political_busho(min_action);
            open_turn_survey();
            EXPECT_EQ(most_political_busho(min_action), plain) << round << " " << min_action;
            close_turn_survey();
        }
    }
}

TEST(TurnSurvey, AnotherCountryOrAClosedSurveyScansTheSlots) {
    std::mt19937 rng(3);
    random_world(rng, 50);
    game.current_country = 4;
    open_turn_survey();
    game.current_country = 5;  // a survey taken for another country does not answer for this one
    int n = 0;
    EXPECT_EQ(surveyed_own_generals(&n), nullptr);
    game.current_country = 4;
    ASSERT_NE(surveyed_own_generals(&n), nullptr);
    EXPECT_EQ(n, count_busho(4));
    close_turn_survey();
    EXPECT_EQ(surveyed_own_generals(&n), nullptr);
}

TEST(DrawDivisor, RemainderIsExactForEveryDrawAndDivisor) {
    for (int n = 1; n <= 200; ++n) {
        const DrawDivisor d(n);
        for (int draw = 0; draw <= 32767; ++draw) ASSERT_EQ(d.remainder(draw), draw % n) << draw << " % " << n;
    }
    for (int n : {255, 1000, 4093, 32767, 32768, 65535}) {
        const DrawDivisor d(n);
        for (int draw = 0; draw <= 32767; ++draw) ASSERT_EQ(d.remainder(draw), draw % n) << draw << " % " << n;
    }
}

TEST(GameRandFill, IsTheSameSequenceAsSingleDraws) {
    for (int count : {0, 1, 2, 100, 127, 128, 129, 300}) {
        for (unsigned seed : {0u, 1u, 255u}) {
            game_srand(seed);
            std::vector<int16_t> want(static_cast<size_t>(count));
            for (int16_t& w : want) w = game_rand();
            int16_t want_next = game_rand();
            game_srand(seed);
            std::vector<int16_t> got(static_cast<size_t>(count) + 1, 12345);
            game_rand_fill(got.data(), count);
            EXPECT_EQ(got[static_cast<size_t>(count)], 12345) << "wrote past the count";
            got.pop_back();
            EXPECT_EQ(got, want) << count << " from " << seed;
            EXPECT_EQ(game_rand(), want_next) << count << " from " << seed;
        }
    }
}

}  // namespace
