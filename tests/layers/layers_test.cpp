// The layers of the programs: a folder includes only the layers below it (docs/layout.md).
// Every source file's quoted includes are read from the tree and checked against that rule,
// so a new include that climbs a layer fails here before it can make a cycle.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The layer a file belongs to: its folder, from the source root; "" for files outside the
// programs (tests, benchmarks, fuzz targets), which may use anything.
std::string layer_of(const std::string& path) {
    size_t slash = path.find('/');
    if (slash == std::string::npos) return "";
    std::string folder = path.substr(0, slash);
    static const std::set<std::string> layers = {"text",    "frame",    "files", "tables", "online",
                                                 "host",    "ui",       "battle", "commands", "ai",
                                                 "game",    "reports",  "editor", "server", "tools"};
    return layers.count(folder) ? folder : "";
}

// The layer whose library a compiled object belongs to, from the object's path in the build
// ("CMakeFiles/rediz_ui.dir/..." is ui's); "" for the programs, tests and everything else.
std::string library_layer(const std::string& object) {
    size_t at = object.find("CMakeFiles/");
    if (at == std::string::npos) return "";
    size_t start = at + 11, end = object.find(".dir/", start);
    if (end == std::string::npos) return "";
    std::string target = object.substr(start, end - start);
    if (target == "rediz_data_tools") return "tools";
    if (target.rfind("rediz_", 0) != 0) return "";
    std::string layer = target.substr(6);
    return layer_of(layer + "/") == layer ? layer : "";
}

// Whether a source compiled into a library lies outside that library's folder: each layer's
// library is made of its own folder's files (and what the build generates for it), so a file
// of one folder built into another layer's library is a layer the include rule cannot see.
// source is from the source root; a copy the build made of it (build/sjis/TARGET/PATH for a
// compiler without -fexec-charset) counts as its original.
bool built_outside_its_folder(const std::string& object, const std::string& source, bool generated) {
    std::string layer = library_layer(object);
    if (layer.empty() || generated) return false;
    return layer_of(source) != layer;
}

// What each layer may include besides itself.
const std::map<std::string, std::set<std::string>>& allowed() {
    static const std::map<std::string, std::set<std::string>> rule = [] {
        std::map<std::string, std::set<std::string>> r;
        r["text"] = {};
        r["frame"] = {"text"};
        r["files"] = {"text"};
        r["tables"] = {"text", "frame", "files"};
        r["online"] = {"text", "frame", "files"};
        r["host"] = {"text", "frame", "files", "online"};
        r["ui"] = {"text", "frame", "files", "tables", "online", "host"};
        r["battle"] = {"text", "frame", "files", "tables", "online", "host", "ui"};
        r["commands"] = {"text", "frame", "files", "tables", "online", "host", "ui", "battle"};
        r["ai"] = {"text", "frame", "files", "tables", "online", "host", "ui", "battle", "commands"};
        r["game"] = {"text", "frame", "files", "tables", "online", "host", "ui", "battle", "commands", "ai"};
        r["reports"] = {"text",     "frame", "files", "tables", "online", "host", "ui", "battle",
                        "commands", "ai",    "game"};
        r["editor"] = {"text", "frame", "files", "tables", "online", "host", "ui"};
        r["server"] = {"text", "frame", "files", "online", "host"};
        r["tools"] = {"text", "frame", "tables"};
        return r;
    }();
    return rule;
}

// The broken includes of one file's text: "file -> included" for each.
std::vector<std::string> violations(const std::string& path, const std::string& text) {
    std::vector<std::string> found;
    std::string from = layer_of(path);
    if (from.empty()) return found;
    size_t pos = 0;
    // A plain text search, not a preprocessor: an include inside a comment or a disabled #if
    // counts too, while angle brackets or other spacing are not matched.
    while ((pos = text.find("#include \"", pos)) != std::string::npos) {
        // 10 is the length of the searched text with its opening quote. For #include
        // "ui/console.h" at 0, start is 10, end is 22 and the name is the 12 characters between.
        size_t start = pos + 10, end = text.find('"', start);
        // Moved on before any continue below, or the same include would be found for ever.
        pos = start;
        if (end == std::string::npos) break;
        std::string included = text.substr(start, end - start);
        std::string to = layer_of(included);
        // A layer may include itself, which is why no row of the table names its own layer.
        if (to.empty() || to == from) continue;
        if (!allowed().at(from).count(to)) found.push_back(path + " -> " + included);
    }
    return found;
}

TEST(Layers, TheRuleRefusesAnIncludeThatClimbsALayer) {
    struct Case {
        const char* path;
        const char* text;
        bool broken;
    } cases[] = {
        {"battle/war.cpp", "#include \"commands/turn_menu.h\"\n", true},
        {"ui/console.cpp", "#include \"host/host.h\"\n#include \"frame/screen.h\"\n", false},
        {"host/host.cpp", "#include \"ui/console.h\"\n", true},
        {"frame/screen.cpp", "#include \"tables/game_state.h\"\n", true},
        {"ai/ai_war.cpp", "#include \"game/autoplay.h\"\n", true},
        {"ai/ai_war.cpp", "#include \"tables/game_state.h\"\n", false},
        {"tables/game_state.cpp", "#include \"ui/console.h\"\n", true},
        {"tables/scenario_file.cpp", "#include \"game/save_file.h\"\n", true},
        {"game/startup.cpp", "#include \"ai/ai_turn.h\"\n", false},
        {"game/monthly_cycle.cpp", "#include \"reports/scripted_player.h\"\n", true},
        {"reports/main.cpp", "#include \"game/startup.h\"\n", false},
        {"editor/main.cpp", "#include \"battle/war.h\"\n", true},
        {"editor/main.cpp", "#include \"tables/scenario_file.h\"\n", false},
        {"tools/check_data.cpp", "#include \"tables/game_state.h\"\n", false},
        {"tools/check_data.cpp", "#include \"files/safe_read.h\"\n", true},
        {"tests/x/y.cpp", "#include \"editor/busho_list.h\"\n", false},
        {"text/text.cpp", "#include \"frame/screen.h\"\n", true},
        {"files/safe_read.cpp", "#include \"text/text.h\"\n", false},
        {"online/key_log.cpp", "#include \"host/host.h\"\n", true},
        {"online/key_log.cpp", "#include \"frame/screen.h\"\n", false},
        {"host/net_host.cpp", "#include \"online/key_log.h\"\n", false},
        {"frame/screen.cpp", "#include \"online/key_log.h\"\n", true},
        {"server/lobby.cpp", "#include \"online/nats_session.h\"\n", false},
        {"server/lobby.cpp", "#include \"tables/game_state.h\"\n", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!violations(c.path, c.text).empty(), c.broken) << c.path << ": " << c.text;
}

TEST(Layers, ALibraryIsMadeOfItsOwnFolderOnly) {
    struct Case {
        const char* object;
        const char* source;
        bool generated;
        bool broken;
    } cases[] = {
        {"CMakeFiles/rediz_ui.dir/ui/console.cpp.o", "ui/console.cpp", false, false},
        {"CMakeFiles/rediz_game.dir/tables/game_state.cpp.o", "tables/game_state.cpp", false, true},
        {"tools/CMakeFiles/rediz_data_tools.dir/__/tables/game_state.cpp.o", "tables/game_state.cpp", false,
         true},
        {"tools/CMakeFiles/rediz_data_tools.dir/map_fill.cpp.o", "tools/map_fill.cpp", false, false},
        {"CMakeFiles/rediz_text.dir/generated/text_table.cpp.o", "generated/text_table.cpp", true, false},
        {"CMakeFiles/rediz.dir/reports/main.cpp.o", "reports/main.cpp", false, false},
        {"tests/CMakeFiles/test_ui.dir/ui/prompts_test.cpp.o", "tests/ui/prompts_test.cpp", false, false},
        {"CMakeFiles/rediz_edit.dir/editor/main.cpp.o", "editor/main.cpp", false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(built_outside_its_folder(c.object, c.source, c.generated), c.broken) << c.object;
}

// Reads the build's compile_commands.json: each entry's object (its "-o") and source file.
TEST(Layers, EveryLibraryOfTheBuildIsMadeOfItsOwnFolder) {
    const std::string root = fs::path(REDIZ_SOURCE_DIR).generic_string() + "/";
    const std::string build = fs::path(REDIZ_BINARY_DIR).generic_string() + "/";
    std::ifstream in(build + "compile_commands.json", std::ios::binary);
    ASSERT_TRUE(in) << "no compile_commands.json in " << build;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> broken;
    int objects = 0;
    const std::string command_key = "\"command\": \"", file_key = "\"file\": \"";
    for (size_t pos = text.find(command_key); pos != std::string::npos; pos = text.find(command_key, pos)) {
        pos += command_key.size();
        size_t o = text.find(" -o ", pos), file = text.find(file_key, pos);
        if (o == std::string::npos || file == std::string::npos || o > file) continue;
        std::string object = text.substr(o + 4, text.find(' ', o + 4) - (o + 4));
        size_t start = file + file_key.size();
        std::string source = text.substr(start, text.find('"', start) - start);
        bool generated = false;
        if (source.rfind(build, 0) == 0) {
            source = source.substr(build.size());
            size_t copy = source.rfind("sjis/", 0) == 0 ? source.find('/', 5) : std::string::npos;
            if (copy != std::string::npos) source = source.substr(copy + 1);
            else generated = true;
        } else if (source.rfind(root, 0) == 0) {
            source = source.substr(root.size());
        }
        if (library_layer(object).empty()) continue;
        ++objects;
        if (built_outside_its_folder(object, source, generated)) broken.push_back(source + " in " + object);
    }
    EXPECT_GT(objects, 50) << "the build's compile commands were not read from " << build;
    std::string all;
    for (const std::string& v : broken) all += "  " + v + "\n";
    EXPECT_TRUE(broken.empty()) << "sources built into another layer's library (docs/layout.md):\n" << all;
}

TEST(Layers, EverySourceFileIncludesOnlyTheLayersBelowIt) {
    fs::path root = REDIZ_SOURCE_DIR;
    std::vector<std::string> broken;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        // Relative and with forward slashes on every platform, the form layer_of() compares.
        std::string rel = fs::relative(entry.path(), root).generic_string();
        // Drops whatever begins with "build" at the root, so build-debug/ as well, and hidden
        // entries there; the walk still descends into them.
        if (rel.rfind("build", 0) == 0 || rel[0] == '.') continue;
        std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        if (layer_of(rel).empty()) continue;
        ++files;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const std::string& v : violations(rel, text)) broken.push_back(v);
    }
    // The directory walk has no fixed order; sorting keeps the failure text the same from run to
    // run.
    std::sort(broken.begin(), broken.end());
    // With no files read the list of broken includes would be empty and the test would pass having
    // checked nothing.
    EXPECT_GT(files, 50) << "the source tree was not found at " << root;
    std::string all;
    for (const std::string& v : broken) all += "  " + v + "\n";
    EXPECT_TRUE(broken.empty()) << "includes that break the layers (docs/layout.md):\n" << all;
}

}  // namespace
