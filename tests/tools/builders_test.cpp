// The builders refuse a malformed source and say which file, which line and why.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/tool_run.h"

namespace {

// Test sources are compiled to Shift-JIS; the data sources are UTF-8, so their pieces are
// written as u8 literals, which keep their UTF-8 bytes.

enum class Builder { Scenario, Battlefields, Pictures };

// One way to damage a shipped source: the piece `from` in `file` is swapped for `to`, and the
// builder has to refuse the result with `reason` in its message. The rest of the file stays as
// shipped, so the refusal can be put down to that one change.
struct BrokenSource {
    const char* what;
    Builder builder;
    const char* file;     // relative to data/
    const char* from;     // a piece of the real source ...
    const char* to;    // ... and what it is replaced by
    const char* reason;   // expected in the message
    // False where the fault belongs to no single line, such as a legend entry that is gone
    // altogether; the message then has to name just the file.
    bool has_line;        // the message names the line of the piece
};

// The `from` pieces repeat the shipped sources to the byte, runs of spaces included, so realigning
// or editing those lines under data/ means changing them here too. Where a limit is tested the
// broken value lies just past it: 長宗我部 元親丸丸 is eight double-byte characters and a space, 2 * 8 + 1
// = 17 bytes against 16 allowed, and the short map row has 15 squares instead of 16.
const BrokenSource broken_sources[] = {
    {"neighbour beyond 30", Builder::Scenario, "scenario/countries.txt", u8"1,4,5               SEN",
     u8"1,4,31              SEN", "neighbour '31' not a country 1-30", true},
    {"letter missing", Builder::Scenario, "scenario/countries.txt", u8"1,2,3,5,7           WSWNE",
     u8"1,2,3,5,7           WSWN", "one entry letter per neighbour", true},
    {"unknown letter", Builder::Scenario, "scenario/countries.txt", u8"WNNE", u8"WNXE",
     "entry letter 'X' is not W, N, E or S", true},
    {"countries out of order", Builder::Scenario, "scenario/countries.txt", u8"11  三河", u8"12  三河",
     "out of order", true},
    {"country figure 0", Builder::Scenario, "scenario/countries.txt", u8"陸前      102", u8"陸前        0",
     "not in 1-999", true},
    {"unknown rank", Builder::Scenario, "scenario/generals.txt", u8"大名  伊達 晴宗", u8"殿様  伊達 晴宗",
     "rank '", true},
    {"name of 17 bytes", Builder::Scenario, "scenario/generals.txt", u8"長宗我部 元親  ",
     u8"長宗我部 元親丸丸  ", "is 17 Shift-JIS bytes, more than 16", true},
    {"name without Shift-JIS", Builder::Scenario, "scenario/generals.txt", u8"伊達 輝宗", u8"伊達 𠮷宗",
     "has no Shift-JIS form", true},
    {"figure 101", Builder::Scenario, "scenario/generals.txt", u8"上杉 謙信      31  100",
     u8"上杉 謙信      31  101", "not in 1-100", true},
    {"unknown unit", Builder::Scenario, "scenario/generals.txt", u8"成政      18  80  22   3  70  鉄砲",
     u8"成政      18  80  22   3  70  大砲",
     "unit '", true},
    {"general without his figures", Builder::Scenario, "scenario/generals.txt",
     u8"伊達 晴宗      31  58  46   6  55  騎馬", u8"伊達 晴宗", "expected country rank name", true},
    {"unknown terrain symbol", Builder::Battlefields, "battlefields/battlefields.txt",
     u8"..hhMM.....f...~", u8"..hhMM.....X...~", "symbol 'X' is not in the legend", true},
    {"short map row", Builder::Battlefields, "battlefields/battlefields.txt", u8"..hhMM.....f...~",
     u8"..hhMM.....f..~", "a row has 16 squares, this one 15", true},
    {"map given twice", Builder::Battlefields, "battlefields/battlefields.txt", u8"castle 30",
     u8"castle 29", "this map is given twice", true},
    {"terrain without symbol", Builder::Battlefields, "battlefields/battlefields.txt",
     u8"legend  M  8  高山", u8"", "no symbol for terrain code 8", false},
    {"picture pixel not @ or .", Builder::Pictures, "pictures/squares.txt", u8"..@.@...........",
     u8"..@.X...........", "'X' is neither '@' nor '.'", true},
    {"picture rows unequal", Builder::Pictures, "pictures/squares.txt", u8"..@.@...........",
     u8"..@.@..........", "rows of one picture must be equally long", true},
    {"inverse of a later picture", Builder::Pictures, "pictures/squares.txt",
     u8"picture 13  騎馬 (defender)\n", u8"picture 13  騎馬 (defender) invert 14\n",
     "invert names no earlier picture", true},
    {"country island not land", Builder::Pictures, "pictures/strategic_map.txt", u8"land Shikoku",
     u8"island Shikoku", "is not on the countries' land", false},
    {"map corner malformed", Builder::Pictures, "pictures/strategic_map.txt",
     u8"133.423,34.446 133.340,34.348", u8"133.423,34.446 133.340;34.348",
     "corner '133.340;34.348' is not lon,lat", true},
    {"seed anchor missing", Builder::Pictures, "pictures/strategic_map.txt", u8"anchor 7 ", u8"# anchor 7 ",
     "country 7 has no anchor", false},
    {"place of no country", Builder::Pictures, "pictures/strategic_map.txt", u8"point 1 140.87 38.27",
     u8"point 31 140.87 38.27", "a place is: point COUNTRY LON LAT", true},
};

// Writes `text` to broken.txt and runs the builder with that file standing in for the source named
// by `file`, its other inputs being the shipped ones. A `file` that matches no input, such as "",
// leaves the scenario and picture builders with shipped sources throughout.
ToolResult run_builder(Builder b, const std::string& dir, const std::string& file,
                       const std::string& text) {
    const std::string src = DATA_SOURCE_DIR;
    std::string broken = dir + "/broken.txt";
    write_bytes(broken, text);
    // The paths are compared as plain strings, so a `file` in the table must be spelled exactly as
    // in the calls below; otherwise the shipped source is built and the expected refusal never
    // comes.
    auto pick = [&](const char* rel) { return file == rel ? broken : src + "/" + rel; };
    switch (b) {
        case Builder::Scenario:
            return run_tool(BUILD_SCENARIO_BIN, {pick("scenario/countries.txt"),
                                                 pick("scenario/generals.txt"), dir + "/out.ini"});
        // This builder has a single source, so `file` is not looked at and `text` must be the
        // whole battlefield source.
        case Builder::Battlefields:
            return run_tool(BUILD_BATTLEFIELDS_BIN, {broken, dir + "/out.map"});
        case Builder::Pictures:
            return run_tool(BUILD_PICTURES_BIN,
                            {pick("pictures/strategic_map.txt"), pick("pictures/squares.txt"),
                             pick("pictures/title.pbm"), pick("pictures/ending.pbm"), dir + "/out.cg2"});
    }
    // Each Builder value returns from the switch; this gives the function a result for a value
    // outside the enum.
    return {};
}

TEST(DataBuilders, RefuseMalformedSourcesNamingFileLineAndReason) {
    std::string dir = scratch_dir("data-builders");
    for (const BrokenSource& c : broken_sources) {
        SCOPED_TRACE(c.what);
        int line = 0;
        // `line` receives the line where the piece stands in the source, so the expected position
        // follows the data files when lines are added above it.
        std::string text = replaced(source_text(c.file), c.from, c.to, &line);
        ToolResult r = run_builder(c.builder, dir, c.file, text);
        // Exactly 1 is the status of a refusal; a builder that ends with any other nonzero status
        // fails the case too.
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find(c.reason), std::string::npos) << r.output;
        std::string where = dir + "/broken.txt" + (c.has_line ? ":" + std::to_string(line) + ":" : ":");
        EXPECT_NE(r.output.find(where), std::string::npos) << "expected " << where << " in " << r.output;
    }
}

TEST(DataBuilders, AcceptTheShippedSources) {
    // The refusals above are meaningful only if the untouched sources build.
    std::string dir = scratch_dir("data-builders-sound");
    const std::string src = DATA_SOURCE_DIR;
    // The empty name matches no source, so the empty broken.txt is written but not passed to the
    // builder.
    EXPECT_EQ(run_builder(Builder::Scenario, dir, "", "").status, 0);
    ToolResult pics = run_builder(Builder::Pictures, dir, "", "");
    EXPECT_EQ(pics.status, 0) << pics.output;
    // Run directly, because run_builder would hand this builder broken.txt whatever name it was
    // given.
    ToolResult maps =
        run_tool(BUILD_BATTLEFIELDS_BIN, {src + "/battlefields/battlefields.txt", dir + "/out.map"});
    EXPECT_EQ(maps.status, 0) << maps.output;
    // The scenario and map files are held to their exact size in bytes, so a change of either
    // output format has to be carried over to these numbers.
    EXPECT_EQ(read_bytes(dir + "/out.ini").size(), 9918u);
    EXPECT_EQ(read_bytes(dir + "/out.map").size(), 7680u);
}

// A later scenario's sources (a clan named for the countries its castle lords hold, a
// description giving the year), each broken in one piece.
struct BrokenLaterScenario {
    const char* what;
    const char* file;  // countries.txt, generals.txt or about.txt of data/scenarios/1582
    const char* from;
    const char* to;
    const char* reason;
};

// The clan is the optional number after the entry letters in countries.txt. The cases break its
// ties from both sides: a wrong number in countries.txt, or, in generals.txt, country 10's 大名
// turned into a 城主, which leaves the countries that name clan 10 without a daimyo to belong to.
const BrokenLaterScenario broken_later[] = {
    {"daimyo's country naming a clan", "countries.txt", u8"2,3,4               WNE",
     u8"2,3,4               WNE      2", "names a clan but has a daimyo of its own"},
    {"held country naming itself", "countries.txt", u8"WSE      10", u8"WSE      11",
     "clan '11' is not another country 1-30"},
    {"tied country naming another clan than the game's", "countries.txt", u8"WSWNE    2",
     u8"WSWNE    3", "names clan 3, but the game ties it to country 2"},
    {"clan whose country has no daimyo", "generals.txt", u8"10  大名  徳川 家康", u8"10  城主  徳川 家康",
     "names clan 10, where no daimyo stands"},
    {"year out of range", "about.txt", "year: 1582", "year: 1499", "year '1499' not in 1500-1700"},
    {"description without its English title", "about.txt", "title_en:", "title-en:", "expected 'key: value'"},
    {"description missing a key", "about.txt", "about_en:", "# about_en:", "gives no about_en"},
};

// Runs the scenario builder in its --about form, which takes the description ahead of the
// countries and generals; one of the three is the broken copy and the other two are shipped.
TEST(DataBuilders, RefuseALaterScenarioBrokenInClanOrDescription) {
    std::string dir = scratch_dir("data-builders-later");
    const std::string src = std::string(DATA_SOURCE_DIR) + "/scenarios/1582/";
    for (const BrokenLaterScenario& c : broken_later) {
        SCOPED_TRACE(c.what);
        std::string broken = dir + "/broken.txt";
        write_bytes(broken, replaced(source_text(std::string("scenarios/1582/") + c.file), c.from, c.to));
        auto pick = [&](const char* name) { return std::string(c.file) == name ? broken : src + name; };
        ToolResult r = run_tool(BUILD_SCENARIO_BIN, {"--about", pick("about.txt"), pick("countries.txt"),
                                                     pick("generals.txt"), dir + "/out.ini"});
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find(c.reason), std::string::npos) << r.output;
        // The message names the file where the contradiction is found, not always the one that was
        // changed. With the daimyo gone from generals.txt, it is the untouched countries.txt that
        // still names clan 10, so that path is expected there.
        EXPECT_NE(r.output.find(std::string(c.file) == "generals.txt" ? src + "countries.txt" : broken),
                  std::string::npos)
            << r.output;
    }
}

TEST(DataBuilders, RefuseAScenarioOfMoreThan200Generals) {
    std::string dir = scratch_dir("data-builders-full");
    const std::string src = DATA_SOURCE_DIR;
    std::string text;
    for (int i = 0; i < 201; ++i) text += u8"1  武将  伊達 輝宗  60  52  64  45  50  騎馬\n";
    write_bytes(dir + "/generals.txt", text);
    ToolResult r = run_tool(BUILD_SCENARIO_BIN,
                            {src + "/scenario/countries.txt", dir + "/generals.txt", dir + "/out.ini"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find(dir + "/generals.txt:201: more than 200 generals"), std::string::npos) << r.output;
}

TEST(DataBuilders, RefuseATitlePictureThatReachesTheQuestions) {
    std::string dir = scratch_dir("data-builders-title");
    const std::string src = DATA_SOURCE_DIR;
    // A plain PBM of 8 x 127 zero pixels, 1016 digits. Its width is far below 540 and its height
    // one row over 126, so the height alone causes the refusal.
    write_bytes(dir + "/tall.pbm", "P1\n8 127\n" + std::string(8 * 127, '0') + "\n");
    ToolResult r = run_tool(BUILD_PICTURES_BIN,
                            {src + "/pictures/strategic_map.txt", src + "/pictures/squares.txt",
                             dir + "/tall.pbm", src + "/pictures/ending.pbm", dir + "/out.cg2"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("larger than 540 x 126"), std::string::npos) << r.output;
}

}  // namespace
