// Where the programs put the player's game folder, from the environment a player may have.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "battle/battle_state.h"
#include "files/game_folder.h"
#include "tables/scenario_file.h"
#include "tests/support/run_program.h"
#include "text/text.h"
#include "ui/picture_file.h"

namespace {

// Sets or unsets the three variables for one case and puts them back afterwards.
struct Environment {
    const char* names[3] = {"REDIZ_HOME", "XDG_DATA_HOME", "HOME"};
    std::string saved[3];
    bool had[3] = {};
    Environment() {
        for (int i = 0; i < 3; ++i)
            if (const char* v = std::getenv(names[i])) had[i] = true, saved[i] = v;
    }
    void set(const char* const values[3]) {
        for (int i = 0; i < 3; ++i) values[i] ? setenv(names[i], values[i], 1) : unsetenv(names[i]);
    }
    ~Environment() {
        for (int i = 0; i < 3; ++i) had[i] ? setenv(names[i], saved[i].c_str(), 1) : unsetenv(names[i]);
    }
};

TEST(GameFolder, TheEnvironmentTellsTheFolder) {
    const passwd* pw = getpwuid(getuid());
    ASSERT_TRUE(pw && pw->pw_dir && *pw->pw_dir);
    const std::string from_passwd = std::string(pw->pw_dir) + "/.local/share/rediz";
    struct Case {
        const char* env[3];  // REDIZ_HOME, XDG_DATA_HOME, HOME; nullptr = unset
        std::string folder;
    } cases[] = {
        {{"/games/mine", "/xdg", "/home/p"}, "/games/mine"},
        {{"-x", nullptr, "/home/p"}, "-x"},  // taken as a folder name, never an option
        {{"", "/xdg", "/home/p"}, "/xdg/rediz"},  // empty counts as unset
        {{nullptr, "relative/data", "/home/p"}, "/home/p/.local/share/rediz"},  // the XDG rule
        {{nullptr, "", "/home/p"}, "/home/p/.local/share/rediz"},
        {{nullptr, nullptr, nullptr}, from_passwd},
        {{nullptr, nullptr, ""}, from_passwd},
    };
    Environment env;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        env.set(c.env);
        char folder[4096];
        ASSERT_TRUE(game_folder_path(folder, sizeof folder));
        EXPECT_EQ(folder, c.folder);
    }
    // A folder that does not fit is refused, not cut short.
    const char* long_home[3] = {nullptr, nullptr, "/home/p"};
    env.set(long_home);
    char small[20];
    EXPECT_FALSE(game_folder_path(small, sizeof small));
}

// The folder is filled with the files the programs open, under the names they open them by.
TEST(GameFolder, TheShippedNamesAreTheOnesTheProgramsOpen) {
    const char* opened[] = {PICTURE_FILE, BATTLEFIELD_FILE, SCENARIO_DEFAULT_FILE};
    ASSERT_EQ(SHIPPED_FILE_COUNT, 3);
    for (int i = 0; i < SHIPPED_FILE_COUNT; ++i) EXPECT_STREQ(shipped_file_names[i], opened[i]);
}

// Another edition's game folder is LANG/ in the game folder, filled from the shipped data's
// LANG/; the Japanese folder beside it is left as it was.
TEST(GameFolder, TheEnglishFolderIsFilledFromTheEnglishData) {
    std::string data = fresh_dir("shipped"), home = fresh_dir("home");
    ASSERT_EQ(mkdir((data + "/en").c_str(), 0755), 0);
    for (const char* name : shipped_file_names) {
        write_file(data + "/" + name, std::string("ja ") + name);
        write_file(data + "/en/" + name, std::string("en ") + name);
        write_file(home + "/" + name, std::string("player's ja ") + name);
    }
    Environment env;
    const char* vars[3] = {home.c_str(), nullptr, "/home/p"};
    env.set(vars);
    char here[4096];
    ASSERT_TRUE(getcwd(here, sizeof here));
    ASSERT_TRUE(set_text_language("en"));
    int16_t entered = enter_game_folder(data.c_str(), false, "rediz");
    char inside[4096];
    bool got_inside = getcwd(inside, sizeof inside) != nullptr;
    set_text_language("ja");
    ASSERT_EQ(chdir(here), 0);
    ASSERT_EQ(entered, 1);
    ASSERT_TRUE(got_inside);
    EXPECT_EQ(std::string(inside), home + "/en");
    for (const char* name : shipped_file_names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(read_file(home + "/en/" + name), std::string("en ") + name);
        EXPECT_EQ(read_file(home + "/" + name), std::string("player's ja ") + name);
    }
}

}  // namespace
