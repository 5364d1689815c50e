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

// The layer a file belongs to, by its path from the source root; "" for files outside the
// programs (tests, benchmarks, fuzz targets), which may use anything.
std::string layer_of(const std::string& path) {
    static const std::set<std::string> shared_tables = {
        "game/game_state.h", "game/game_state.cpp", "game/country_table.cpp", "game/scenario_file.h",
        "game/scenario_file.cpp", "game/record_labels.h", "game/record_labels.cpp"};
    if (shared_tables.count(path)) return "state";
    size_t slash = path.find('/');
    if (slash == std::string::npos) return "";
    std::string folder = path.substr(0, slash);
    static const std::set<std::string> layers = {"text",   "frame", "files", "online", "host",   "ui",    "battle",
                                                 "commands", "ai", "game",  "editor", "server", "tools"};
    return layers.count(folder) ? folder : "";
}

// What each layer may include besides itself.
const std::map<std::string, std::set<std::string>>& allowed() {
    static const std::map<std::string, std::set<std::string>> rule = [] {
        std::map<std::string, std::set<std::string>> r;
        r["text"] = {};
        r["frame"] = {"text"};
        r["files"] = {"text"};
        r["state"] = {"text", "frame", "files"};
        r["online"] = {"text", "frame", "files"};
        r["host"] = {"text", "frame", "files", "online"};
        r["ui"] = {"text", "frame", "files", "state", "online", "host"};
        r["battle"] = {"text", "frame", "files", "state", "online", "host", "ui"};
        r["commands"] = {"text", "frame", "files", "state", "online", "host", "ui", "battle"};
        r["ai"] = {"text", "frame", "files", "state", "online", "host", "ui", "battle", "commands"};
        r["game"] = {"text", "frame", "files", "state", "online", "host", "ui", "battle", "commands", "ai"};
        r["editor"] = {"text", "frame", "files", "state", "online", "host", "ui"};
        r["server"] = {"text", "frame", "files", "online", "host"};
        r["tools"] = {"text", "frame", "state"};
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
    while ((pos = text.find("#include \"", pos)) != std::string::npos) {
        size_t start = pos + 10, end = text.find('"', start);
        pos = start;
        if (end == std::string::npos) break;
        std::string included = text.substr(start, end - start);
        std::string to = layer_of(included);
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
        {"frame/screen.cpp", "#include \"game/game_state.h\"\n", true},
        {"ai/ai_war.cpp", "#include \"game/autoplay.h\"\n", true},
        {"ai/ai_war.cpp", "#include \"game/game_state.h\"\n", false},
        {"game/game_state.cpp", "#include \"ui/console.h\"\n", true},
        {"game/startup.cpp", "#include \"ai/ai_turn.h\"\n", false},
        {"editor/main.cpp", "#include \"battle/war.h\"\n", true},
        {"editor/main.cpp", "#include \"game/scenario_file.h\"\n", false},
        {"tests/x/y.cpp", "#include \"editor/busho_list.h\"\n", false},
        {"text/text.cpp", "#include \"frame/screen.h\"\n", true},
        {"files/safe_read.cpp", "#include \"text/text.h\"\n", false},
        {"online/key_log.cpp", "#include \"host/host.h\"\n", true},
        {"online/key_log.cpp", "#include \"frame/screen.h\"\n", false},
        {"host/net_host.cpp", "#include \"online/key_log.h\"\n", false},
        {"frame/screen.cpp", "#include \"online/key_log.h\"\n", true},
        {"server/lobby.cpp", "#include \"online/nats_session.h\"\n", false},
        {"server/lobby.cpp", "#include \"game/game_state.h\"\n", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!violations(c.path, c.text).empty(), c.broken) << c.path << ": " << c.text;
}

TEST(Layers, EverySourceFileIncludesOnlyTheLayersBelowIt) {
    fs::path root = REDIZ_SOURCE_DIR;
    std::vector<std::string> broken;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        std::string rel = fs::relative(entry.path(), root).generic_string();
        if (rel.rfind("build", 0) == 0 || rel[0] == '.') continue;
        std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        if (layer_of(rel).empty()) continue;
        ++files;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const std::string& v : violations(rel, text)) broken.push_back(v);
    }
    std::sort(broken.begin(), broken.end());
    EXPECT_GT(files, 50) << "the source tree was not found at " << root;
    std::string all;
    for (const std::string& v : broken) all += "  " + v + "\n";
    EXPECT_TRUE(broken.empty()) << "includes that break the layers (docs/layout.md):\n" << all;
}

}  // namespace
