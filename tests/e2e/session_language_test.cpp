// The language a program starts in when nothing on its command line says: REDIZ_LANG, else
// the session's locale (the first of LC_ALL, LC_MESSAGES and LANG that is set).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "tests/support/run_program.h"

namespace {

// Sets the four variables for one case and puts them back afterwards.
struct Locale {
    const char* names[4] = {"LC_ALL", "LC_MESSAGES", "LANG", "REDIZ_LANG"};
    std::string saved[4];
    bool had[4] = {};
    Locale() {
        for (int i = 0; i < 4; ++i)
            if (const char* v = getenv(names[i])) had[i] = true, saved[i] = v;
    }
    void set(const char* const values[4]) {
        for (int i = 0; i < 4; ++i) values[i] ? setenv(names[i], values[i], 1) : unsetenv(names[i]);
    }
    ~Locale() {
        for (int i = 0; i < 4; ++i) had[i] ? setenv(names[i], saved[i].c_str(), 1) : unsetenv(names[i]);
    }
};

TEST(SessionLanguage, TheLocaleChoosesUnlessTheProgramIsTold) {
    struct Case {
        const char* env[4];  // LC_ALL, LC_MESSAGES, LANG, REDIZ_LANG; nullptr = unset
        const char* option;  // a --lang option, or nullptr
        bool english;
    } cases[] = {
        {{nullptr, nullptr, nullptr, nullptr}, nullptr, false},
        {{nullptr, nullptr, "C", nullptr}, nullptr, false},
        {{nullptr, nullptr, "C.UTF-8", nullptr}, nullptr, false},
        {{nullptr, nullptr, "POSIX", nullptr}, nullptr, false},
        {{nullptr, nullptr, "en_US.UTF-8", nullptr}, nullptr, true},
        {{nullptr, nullptr, "ja_JP.UTF-8", nullptr}, nullptr, false},
        {{nullptr, nullptr, "de_DE.UTF-8", nullptr}, nullptr, true},  // no German edition: English
        {{nullptr, "en_GB", "ja_JP.UTF-8", nullptr}, nullptr, true},  // LC_MESSAGES before LANG
        {{"ja_JP.UTF-8", "en_GB", "en_US", nullptr}, nullptr, false},  // LC_ALL before both
        {{"", "", "en_US", nullptr}, nullptr, true},                   // empty counts as unset
        {{nullptr, nullptr, "en_US.UTF-8", "ja"}, nullptr, false},     // REDIZ_LANG wins
        {{nullptr, nullptr, "ja_JP.UTF-8", nullptr}, "--lang=en", true},  // and --lang over all
    };
    std::string dir = fresh_dir("session-language");
    write_fixture_data(dir);
    Locale locale;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.env[2] ? c.env[2] : "-") + " " + (c.env[1] ? c.env[1] : "-") + " " +
                     (c.env[0] ? c.env[0] : "-") + " " + (c.option ? c.option : ""));
        locale.set(c.env);
        HeadlessRun run;
        run.dir = dir;
        if (c.option) run.options = {c.option};
        RunResult r = run_headless(run);
        EXPECT_EQ(r.status, 3);
        const bool english = r.screen.find("Message speed") != std::string::npos;
        const bool japanese = r.screen.find(u8"メッセージ速度は") != std::string::npos;
        EXPECT_EQ(english, c.english) << r.screen;
        EXPECT_EQ(japanese, !c.english) << r.screen;
    }
}

}  // namespace
