// The census of the programs' writable objects: every object of the program libraries that
// the running program can change (in .data, .bss and their thread-local kin) is named in
// writable_objects.txt. A new global, a new file-local table or a new function-local static
// fails here until its line is added, so the shared state a change brings is reviewed; one
// that goes away fails until its line is removed, so the list stays the truth.
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

// Writable sections as the compilers name them, with the COMDAT suffixes of inline variables
// and statics in inline functions. .data.rel.ro is written only by the loader.
bool writable_section(const std::string& s) {
    auto starts = [&](const char* p) { return s.rfind(p, 0) == 0; };
    if (starts(".data.rel.ro")) return false;
    return starts(".data") || starts(".bss") || starts(".tdata") || starts(".tbss");
}

// Objects the compilers and sanitizers add of their own accord: no source line declares them.
bool compiler_made(const std::string& symbol) {
    return symbol.rfind("_ZGV", 0) == 0 || symbol.rfind("DW.ref.", 0) == 0 || symbol.rfind("__", 0) == 0 ||
           symbol.rfind(".", 0) == 0;
}

// The source's name of an object: an optimiser's pieces of one object (".0", ".1") are the
// object, and the ABI tag one compiler adds to a string's name is dropped.
std::string source_name(std::string symbol) {
    for (;;) {
        size_t dot = symbol.rfind('.');
        if (dot == std::string::npos || dot + 1 == symbol.size() ||
            symbol.find_first_not_of("0123456789", dot + 1) != std::string::npos)
            break;
        symbol.resize(dot);
    }
    if (symbol.rfind("_Z", 0) == 0) {
        int status = 0;
        char* plain = abi::__cxa_demangle(symbol.c_str(), nullptr, nullptr, &status);
        if (status == 0 && plain) symbol = plain;
        std::free(plain);
    }
    for (size_t tag; (tag = symbol.find("[abi:cxx11]")) != std::string::npos;) symbol.erase(tag, 11);
    return symbol;
}

// "FOLDER/SOURCE NAME" for each writable object of one library (FOLDER the layer's folder),
// read from objdump's symbol table: "VALUE FLAGS SECTION\tSIZE NAME", one line a symbol.
void census_of(const std::string& folder, const std::string& library, std::set<std::string>* out,
               std::string* error) {
    std::string command = "objdump -t '" + library + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        *error = "cannot run objdump";
        return;
    }
    std::string member, line;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        line = buffer;
        if (!line.empty() && line.back() == '\n') line.pop_back();
        size_t format = line.find(":     file format ");
        if (format != std::string::npos) {
            member = line.substr(0, format);
            if (member.size() > 2 && member.compare(member.size() - 2, 2, ".o") == 0)
                member.resize(member.size() - 2);
            continue;
        }
        size_t tab = line.find('\t');
        if (tab == std::string::npos || tab < 18 || line.size() < tab + 2) continue;
        std::string head = line.substr(0, tab);
        // The flags are the seven columns after the value; an object has 'O' among them.
        if (head.size() < 25 || head.substr(17, 7).find('O') == std::string::npos) continue;
        std::string section = head.substr(25);
        if (!writable_section(section)) continue;
        size_t space = line.find(' ', tab + 1);
        if (space == std::string::npos) continue;
        std::string symbol = line.substr(space + 1);
        if (compiler_made(symbol)) continue;
        out->insert(folder + "/" + member + " " + source_name(symbol));
    }
    if (pclose(pipe) != 0) *error = "objdump failed on " + library;
}

// The list's lines; those marked "? " are objects that one compiler keeps and another folds
// away, so they may be missing from a build.
struct Listed {
    std::set<std::string> names, optional;
};

Listed listed(const std::string& path) {
    Listed list;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("? ", 0) == 0) list.optional.insert(line.substr(2));
        list.names.insert(line.rfind("? ", 0) == 0 ? line.substr(2) : line);
    }
    return list;
}

TEST(WritableObjects, EveryOneOfTheProgramLibrariesIsListed) {
    // "FOLDER=LIBRARY" pairs separated by commas, from the build.
    std::stringstream libraries{std::string(REDIZ_PROGRAM_LIBRARIES)};
    std::set<std::string> found;
    std::string pair, error;
    int count = 0;
    while (std::getline(libraries, pair, ',')) {
        size_t eq = pair.find('=');
        ASSERT_NE(eq, std::string::npos) << pair;
        census_of(pair.substr(0, eq), pair.substr(eq + 1), &found, &error);
        ASSERT_TRUE(error.empty()) << error;
        ++count;
    }
    ASSERT_GT(count, 0);
    ASSERT_FALSE(found.empty()) << "objdump found no objects: is it the build's objdump?";
    Listed list = listed(std::string(REDIZ_SOURCE_DIR) + "/tests/layers/writable_objects.txt");
    std::string unlisted, gone;
    for (const std::string& f : found)
        if (!list.names.count(f)) unlisted += "  " + f + "\n";
    for (const std::string& l : list.names)
        if (!found.count(l) && !list.optional.count(l)) gone += "  " + l + "\n";
    EXPECT_TRUE(unlisted.empty())
        << "writable objects not in tests/layers/writable_objects.txt (a new global "
           "or static: put it in the World if it is a game's state, else add its line):\n"
        << unlisted;
    EXPECT_TRUE(gone.empty()) << "listed in tests/layers/writable_objects.txt but no longer built (remove the "
                                 "lines):\n"
                              << gone;
}

}  // namespace
